/*
 * Stores mail in a table instead of sending it, and serves it back on two development routes.
 * record_mail inserts a row under a lock the caller already holds. Both routes call list_mail,
 * which takes the lock itself and reads all rows, newest first, into JSON. The routes then send
 * that JSON or render it as an HTML table.
 */
#include "mail_outbox.h"

#include "http_support.h"
#include "time_text.h"

namespace mercavo::backend {
namespace {

Expected<nlohmann::ordered_json, DbError> list_mail(Database& database) {
  // The lock is declared before the statement, so the statement is reset and returned to the cache
  // while still locked.
  auto lock = database.lock();
  auto statement = database.prepare(
      "SELECT id, recipient, subject, kind, link, created_at FROM mail_outbox ORDER BY id DESC");
  if (!statement)
    return fail(statement.error());
  nlohmann::ordered_json mails = nlohmann::ordered_json::array();
  while (true) {
    auto row = statement->step();
    if (!row)
      return fail(row.error());
    if (!*row)
      return mails;
    // column_text gives "" for NULL, so every field but id is a string, which inbox_page relies on
    // when it calls get<std::string>.
    mails.push_back({{"id", statement->column_int(0)},
                     {"to", statement->column_text(1)},
                     {"subject", statement->column_text(2)},
                     {"type", statement->column_text(3)},
                     {"link", statement->column_text(4)},
                     {"created_at", statement->column_text(5)}});
  }
}

std::string inbox_page(const nlohmann::ordered_json& mails) {
  std::string rows;
  for (const auto& mail : mails) {
    const std::string link = mail["link"].get<std::string>();
    rows += "<tr><td>" + html_escape(mail["created_at"].get<std::string>()) + "</td><td>" +
            html_escape(mail["to"].get<std::string>()) + "</td><td>" +
            html_escape(mail["subject"].get<std::string>()) + "</td><td><a href=\"" +
            html_escape(link) + "\">" + html_escape(link) + "</a></td></tr>\n";
  }
  // An empty outbox gives one placeholder row spanning the four columns.
  if (rows.empty())
    rows = "<tr><td colspan=\"4\">No hay correos todavía.</td></tr>\n";
  return "<!doctype html>\n<html lang=\"es\"><head><meta charset=\"utf-8\">"
         "<title>Correo local de Mercavo</title><style>"
         "body{font-family:system-ui,sans-serif;margin:2rem}table{border-collapse:collapse}"
         "td,th{border:1px solid #ccc;padding:.4rem .6rem;text-align:left;vertical-align:top}"
         "td:last-child{word-break:break-all}</style></head><body>"
         "<h1>Correo local</h1><p>Los correos de confirmación y de recuperación se guardan aquí "
         "en lugar de enviarse.</p><table><thead><tr><th>Fecha</th><th>Para</th><th>Asunto</th>"
         "<th>Enlace</th></tr></thead><tbody>\n" +
         rows + "</tbody></table></body></html>\n";
}

}  // namespace

Expected<Done, DbError> record_mail(Database& database, std::string_view recipient,
                                    std::string_view subject, std::string_view kind,
                                    std::string_view link) {
  // No lock is taken here, so this must run while the caller holds database.lock().
  auto statement = database.prepare(
      "INSERT INTO mail_outbox (recipient, subject, kind, link, created_at) VALUES (?1, ?2, ?3, "
      "?4, ?5)");
  if (!statement)
    return fail(statement.error());
  statement->bind(1, std::string(recipient))
      .bind(2, std::string(subject))
      .bind(3, std::string(kind))
      .bind(4, std::string(link))
      .bind(5, iso_now());
  return statement->run();
}

void register_mail_routes(httplib::Server& server, BackendContext& context) {
  server.Get("/_dev/mail.json", [&](const httplib::Request&, httplib::Response& response) {
    auto mails = list_mail(*context.database);
    if (!mails)
      return send_json(response, 500, nlohmann::json{{"message", mails.error().message}});
    send_json(response, 200, *mails);
  });
  server.Get("/_dev/mail", [&](const httplib::Request&, httplib::Response& response) {
    auto mails = list_mail(*context.database);
    if (!mails)
      return send_json(response, 500, nlohmann::json{{"message", mails.error().message}});
    response.set_content(inbox_page(*mails), "text/html; charset=utf-8");
  });
}

}  // namespace mercavo::backend
