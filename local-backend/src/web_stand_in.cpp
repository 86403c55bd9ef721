/*
 * Builds a static HTML page that shows the path, query and fragment a browser opened, and serves
 * it for every GET on the server it is registered with.
 */
#include "web_stand_in.h"

#include "concat.h"
#include "http_support.h"

namespace mercavo::backend {

// Path and query are HTML-escaped before they go into the markup. The query is shown with a
// leading "?" only when it is not empty.
std::string stand_in_page(std::string_view path, std::string_view query) {
  // The fragment never reaches a server; the inline script copies it in as text (never markup).
  return concat(
      "<!doctype html>\n<html lang=\"es\"><head><meta charset=\"utf-8\">"
      "<title>Mercavo (área de trabajo local)</title><style>"
      "body{font-family:system-ui,sans-serif;margin:2rem;line-height:1.5}"
      "code{background:#f1f5f9;padding:.1rem .3rem;border-radius:4px;word-break:break-all}"
      "</style></head><body><h1>Mercavo (área de trabajo local)</h1>"
      "<p>Esta página sustituye a la aplicación web en línea durante el desarrollo.</p><dl>"
      "<dt>Ruta</dt><dd><code id=\"path\">",
      html_escape(path), "</code></dd><dt>Consulta</dt><dd><code id=\"query\">",
      html_escape(query.empty() ? std::string() : concat("?", query)),
      "</code></dd><dt>Fragmento</dt><dd><code id=\"fragment\"></code></dd></dl>"
      "<script>document.getElementById('fragment').textContent=location.hash;</script>"
      "</body></html>\n");
}

void register_stand_in_routes(httplib::Server& server) {
  // The pattern matches any path, so no GET on this server gets a 404.
  server.Get(".*", [](const httplib::Request& request, httplib::Response& response) {
    // The query is everything after the first '?' of the raw target, as sent. For example,
    // "/pago?id=7" shows query "?id=7"; a target with no '?' shows an empty query.
    const auto mark = request.target.find('?');
    const std::string query = mark == std::string::npos ? "" : request.target.substr(mark + 1);
    response.set_content(stand_in_page(request.path, query), "text/html; charset=utf-8");
  });
}

}  // namespace mercavo::backend
