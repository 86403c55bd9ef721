/*
 * Serves the database-style REST interface: reads, inserts, updates and deletes on schema tables,
 * plus one parameterless function under rpc. Each table request first passes table_request, which
 * resolves the table, the caller and session, the filters, the projection and the answer shape;
 * the work then runs under the database lock. Writes go through run_write. It opens a transaction
 * and lets a write lambda yield the affected row ids. It reads rows back when representation is
 * asked for, applies the single-object checks, and commits only when all of them succeed. Errors
 * leave as RestError bodies through send_error.
 */
#include "rest_routes.h"

#include "caller.h"
#include "http_support.h"
#include "json_body.h"
#include "live_session.h"
#include "rest_store.h"
#include "row_codec.h"
#include "test_faults.h"
#include "time_text.h"

namespace mercavo::backend {
namespace {

constexpr const char* kObjectType = "application/vnd.pgrst.object+json";

/// What a request asks of its answer.
struct Shape {
  bool single = false;          // the object Accept: exactly one row, answered as an object
  bool representation = false;  // Prefer return=representation: written rows come back
};

// Both headers are tested by substring, so other media types or preferences listed beside them do
// not matter.
Shape shape_of(const httplib::Request& request) {
  return {request.get_header_value("Accept").find(kObjectType) != std::string::npos,
          request.get_header_value("Prefer").find("return=representation") != std::string::npos};
}

RestError singular_error(std::size_t count) {
  return {406, "PGRST116", "JSON object requested, multiple (or no) rows returned",
          "Results contain " + std::to_string(count) +
              " rows, application/vnd.pgrst.object+json requires 1 row"};
}

void send_error(httplib::Response& response, const RestError& error) {
  send_json(response, error.status, error.body());
}

// With single set, callers have already checked that rows holds exactly one element, since front
// is read without a check.
void send_rows(httplib::Response& response, int status, const JsonRows& rows, const Shape& shape) {
  if (shape.single) {
    send_json(response, status, rows.front(), "application/vnd.pgrst.object+json; charset=utf-8");
    return;
  }
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& row : rows)
    list.push_back(row);
  send_json(response, status, list);
}

Expected<Caller, RestError> rest_caller(const httplib::Request& request,
                                        const BackendContext& context) {
  // Accept-Profile wins when present, and an absent or empty profile counts as public.
  const std::string profile = request.has_header("Accept-Profile")
                                  ? request.get_header_value("Accept-Profile")
                                  : request.get_header_value("Content-Profile");
  if (!profile.empty() && profile != "public") {
    return fail(RestError{406, "PGRST106", "The schema must be one of the following: public"});
  }
  auto caller =
      identify_caller(request.get_header_value("Authorization"), context.secret, unix_now());
  // An expired token gets its own code; every other failure to identify the caller shares
  // PGRST301.
  if (!caller && caller.error() == CallerError::kExpired)
    return fail(RestError{401, "PGRST303", "JWT expired"});
  if (!caller)
    return fail(RestError{401, "PGRST301", "No suitable key or wrong key type"});
  // A token that still verifies is refused once its session no longer counts as live.
  if (!session_is_live(*context.database, *caller)) {
    return fail(RestError{401, "PGRST301", "Session from session_id claim in JWT does not exist"});
  }
  return std::move(*caller);
}

/// The request's table, caller and filters, checked before anything touches the store.
struct TableRequest {
  const TableDef* table;
  Caller caller;
  std::vector<Filter> filters;
  Projection projection;
  Shape shape;
};

Expected<TableRequest, RestError> table_request(const httplib::Request& request,
                                                const BackendContext& context) {
  // matches[1] is the name captured by the route pattern. An unknown table answers 404 before the
  // caller is checked.
  const TableDef* table = find_table(request.matches[1].str());
  if (table == nullptr)
    return fail(unknown_table(request.matches[1].str()));
  auto caller = rest_caller(request, context);
  if (!caller)
    return fail(caller.error());
  // Filters and the projection are resolved after the caller, so a request without valid
  // credentials gets 401 rather than a schema error.
  auto filters = parse_filters(*table, query_params(request));
  if (!filters)
    return fail(filters.error());
  auto projection = resolve_projection(*table, request.get_param_value("select"));
  if (!projection)
    return fail(projection.error());
  return TableRequest{table, std::move(*caller), std::move(*filters), std::move(*projection),
                      shape_of(request)};
}

Access read_access(const TableRequest& parsed) {
  const TableDef& table = *parsed.table;
  // The lookup column, by equality, must be the only filter: any other would let a caller test a
  // column of a row it may not read ("…&phone=eq.809…" answers whether that is the business's
  // phone), and `is.null` would list rows instead of picking one.
  const bool by_lookup_column_only = !table.lookup_column.empty() && parsed.filters.size() == 1 &&
                                     parsed.filters.front().op == FilterOperator::kEq &&
                                     parsed.filters.front().column->name == table.lookup_column;
  // Lookup access also requires that only lookup columns are selected. Its policy condition is
  // "1", so the row is found whatever the read policy says.
  return by_lookup_column_only && parsed.projection.only_columns(table.lookup_columns)
             ? Access::kLookup
             : Access::kRead;
}

Expected<JsonRows, RestError> run_read(const TableRequest& parsed, BackendContext& context) {
  // The lock is held for the whole read, embeds included.
  auto lock = context.database->lock();
  RestStore store(*context.database);
  return store.select(*parsed.table, parsed.projection, parsed.filters, parsed.caller.user_id,
                      read_access(parsed));
}

void handle_read(const httplib::Request& request, httplib::Response& response,
                 BackendContext& context) {
  auto parsed = table_request(request, context);
  if (!parsed)
    return send_error(response, parsed.error());
  auto rows = run_read(*parsed, context);
  if (!rows)
    return send_error(response, rows.error());
  // The single-object check comes after the read, so a request for one object that matches zero or
  // two rows gets 406 with the count.
  if (parsed->shape.single && rows->size() != 1)
    return send_error(response, singular_error(rows->size()));
  response.set_header("Content-Range",
                      rows->empty() ? "*/*" : "0-" + std::to_string(rows->size() - 1) + "/*");
  send_rows(response, 200, *rows, parsed->shape);
}

Expected<nlohmann::json, RestError> json_body(const httplib::Request& request) {
  auto body = parse_json_body(request.body);
  // Too-deep nesting gets its own message. Anything else unreadable, and any scalar body, gets
  // "Empty or invalid json".
  if (!body && body.error() == JsonBodyError::kTooDeep)
    return fail(RestError{400, "PGRST102", too_deep_message()});
  if (!body || !(body->is_object() || body->is_array())) {
    return fail(RestError{400, "PGRST102", "Empty or invalid json"});
  }
  return std::move(*body);
}

/// Runs a write in one transaction: `write` yields the affected row ids, then the written rows
/// are read back when asked for, and a single-row request with another count undoes it all.
template <class Write>
void run_write(const TableRequest& parsed, BackendContext& context, httplib::Response& response,
               int status_with_rows, int status_without_rows, Write write) {
  // The lock is taken before the transaction begins and is held until this function returns, past
  // the commit.
  auto lock = context.database->lock();
  auto transaction = Transaction::begin(*context.database);
  if (!transaction)
    return send_error(response, database_failure(transaction.error(), *parsed.table));
  RestStore store(*context.database);
  JsonRows rows;
  auto ids = write(store, rows);
  if (!ids)
    return send_error(response, ids.error());
  // The count of ids is checked before any read-back: an update that touches two rows under the
  // object Accept answers 406 and returns before commit.
  if (parsed.shape.single && ids->size() != 1)
    return send_error(response, singular_error(ids->size()));
  // Delete fills rows itself before removing, so this read-back serves insert and update; an empty
  // id list needs no read.
  if (parsed.shape.representation && rows.empty() && !ids->empty()) {
    auto read = store.rows_by_id(*parsed.table, parsed.projection, *ids, parsed.caller.user_id);
    if (!read)
      return send_error(response, read.error());
    rows = std::move(*read);
  }
  // Read-back can drop rows the caller may not read, so the single-object rule is checked again on
  // what will be sent.
  if (parsed.shape.representation && parsed.shape.single && rows.size() != 1) {
    return send_error(response, singular_error(rows.size()));
  }
  auto committed = transaction->commit();
  if (!committed)
    return send_error(response, database_failure(committed.error(), *parsed.table));
  // Without representation only the status is set and the body stays empty: 201 for insert, 204
  // for update and delete.
  if (!parsed.shape.representation) {
    response.status = status_without_rows;
    return;
  }
  send_rows(response, status_with_rows, rows, parsed.shape);
}

/// Update and delete: `change` acts on the rows the filters match that the caller may write.
template <class Change>
void run_on_matching(const TableRequest& parsed, BackendContext& context,
                     httplib::Response& response, Change change) {
  run_write(parsed, context, response, 200, 204,
            [&](RestStore& store, JsonRows& rows) -> Expected<RowIds, RestError> {
              // Write access picks only the matched rows that the write policy allows, and records
              // their grant columns before the change.
              auto ids = store.matching(*parsed.table, parsed.filters, parsed.caller.user_id,
                                        Access::kWrite);
              if (!ids)
                return ids;
              auto changed = change(store, *ids, rows);
              if (!changed)
                return fail(changed.error());
              return ids;
            });
}

void handle_insert(const httplib::Request& request, httplib::Response& response,
                   BackendContext& context) {
  auto parsed = table_request(request, context);
  if (!parsed)
    return send_error(response, parsed.error());
  auto body = json_body(request);
  if (!body)
    return send_error(response, body.error());
  // A single object becomes a one-row array, so both body forms share the code below.
  const nlohmann::json rows = body->is_array() ? *body : nlohmann::json::array({*body});
  for (const auto& row : rows) {
    if (!row.is_object())
      return send_error(response, RestError{400, "PGRST102", "Empty or invalid json"});
  }
  // Columns are resolved before the lock and the transaction, so a malformed request never opens
  // one.
  auto columns = insert_columns(*parsed->table, query_params(request), rows);
  if (!columns)
    return send_error(response, columns.error());
  run_write(*parsed, context, response, 201, 201,
            [&](RestStore& store, JsonRows&) -> Expected<RowIds, RestError> {
              // A refusal here answers as a policy violation for this caller before any row is
              // inserted.
              if (insert_refused(context, parsed->table->name, parsed->caller.user_id))
                return fail(policy_violation(*parsed->table, parsed->caller.user_id));
              auto ids = store.insert(*parsed->table, *columns, rows);
              if (!ids)
                return ids;
              // check_written runs on the new ids inside the transaction, so its failure returns
              // before commit.
              auto checked = store.check_written(*parsed->table, *ids, parsed->caller.user_id);
              if (!checked)
                return fail(checked.error());
              return ids;
            });
}

// Every body key must name a column, and each value is converted to that column's type. The first
// failure ends the request before any lock is taken, and an empty object yields no values.
Expected<std::vector<std::pair<const ColumnDef*, SqlValue>>, RestError> update_values(
    const TableDef& table, const nlohmann::json& body) {
  std::vector<std::pair<const ColumnDef*, SqlValue>> values;
  for (const auto& item : body.items()) {
    const ColumnDef* column = find_column(table, item.key());
    if (column == nullptr) {
      return fail(RestError{400, "PGRST204",
                            "Could not find the '" + item.key() + "' column of '" +
                                std::string(table.name) + "' in the schema cache"});
    }
    auto value = json_to_column(*column, item.value());
    if (!value)
      return fail(value.error());
    values.emplace_back(column, std::move(*value));
  }
  return values;
}

void handle_update(const httplib::Request& request, httplib::Response& response,
                   BackendContext& context) {
  auto parsed = table_request(request, context);
  if (!parsed)
    return send_error(response, parsed.error());
  auto body = json_body(request);
  if (!body)
    return send_error(response, body.error());
  if (!body->is_object())
    return send_error(response, RestError{400, "PGRST102", "Empty or invalid json"});
  auto values = update_values(*parsed->table, *body);
  if (!values)
    return send_error(response, values.error());
  // Filters with no match give an empty id list. Without the object Accept the answer is then 204,
  // or 200 with [] under representation.
  run_on_matching(*parsed, context, response,
                  [&](RestStore& store, const RowIds& ids, JsonRows&) -> Expected<Done, RestError> {
                    auto updated = store.update(*parsed->table, ids, *values);
                    if (!updated)
                      return updated;
                    // The check runs on the changed rows after the update, so its failure leaves
                    // the update uncommitted.
                    return store.check_written(*parsed->table, ids, parsed->caller.user_id);
                  });
}

void handle_delete(const httplib::Request& request, httplib::Response& response,
                   BackendContext& context) {
  auto parsed = table_request(request, context);
  if (!parsed)
    return send_error(response, parsed.error());
  run_on_matching(
      *parsed, context, response,
      [&](RestStore& store, const RowIds& ids, JsonRows& rows) -> Expected<Done, RestError> {
        // Read back before the rows are gone.
        if (parsed->shape.representation) {
          auto read =
              store.rows_by_id(*parsed->table, parsed->projection, ids, parsed->caller.user_id);
          if (!read)
            return fail(read.error());
          rows = std::move(*read);
        }
        return store.remove(*parsed->table, ids);
      });
}

void handle_rpc(const httplib::Request& request, httplib::Response& response,
                BackendContext& context) {
  auto caller = rest_caller(request, context);
  if (!caller)
    return send_error(response, caller.error());
  const std::string name = request.matches[1].str();
  // An empty body counts as {}, and a non-object body gets the same 102 error as a malformed one.
  auto body = request.body.empty() ? Expected<nlohmann::json, RestError>(nlohmann::json::object())
                                   : json_body(request);
  if (body && !body->is_object())
    body = fail(RestError{400, "PGRST102", "Empty or invalid json"});
  if (!body)
    return send_error(response, body.error());
  // Only get_user_businesses exists, and only without arguments; any other name, or a non-empty
  // body, answers 404 PGRST202.
  if (name != "get_user_businesses" || !body->empty()) {
    return send_error(response, RestError{404, "PGRST202",
                                          "Could not find the function public." + name +
                                              " without parameters in the schema cache"});
  }
  auto lock = context.database->lock();
  auto rows = RestStore(*context.database).user_businesses(caller->user_id);
  // Released before the answer is built, so sending does not hold the database.
  lock.unlock();
  if (!rows)
    return send_error(response, rows.error());
  // The shape is read here because rpc does not go through table_request.
  const Shape shape = shape_of(request);
  if (shape.single && rows->size() != 1)
    return send_error(response, singular_error(rows->size()));
  send_rows(response, 200, *rows, shape);
}

}  // namespace

// Handlers capture context by reference, so it must outlive the server's handling of requests.
void register_rest_routes(httplib::Server& server, BackendContext& context) {
  // The captured name allows only letters, digits and underscores; find_table decides whether the
  // table exists.
  constexpr const char* kTable = R"(/rest/v1/([A-Za-z0-9_]+))";
  server.Post(R"(/rest/v1/rpc/([A-Za-z0-9_]+))",
              [&](const httplib::Request& request, httplib::Response& response) {
                handle_rpc(request, response, context);
              });
  server.Get(kTable, [&](const httplib::Request& request, httplib::Response& response) {
    handle_read(request, response, context);
  });
  server.Post(kTable, [&](const httplib::Request& request, httplib::Response& response) {
    handle_insert(request, response, context);
  });
  server.Patch(kTable, [&](const httplib::Request& request, httplib::Response& response) {
    handle_update(request, response, context);
  });
  server.Delete(kTable, [&](const httplib::Request& request, httplib::Response& response) {
    handle_delete(request, response, context);
  });
}

}  // namespace mercavo::backend
