/*
 * Reads rows for the REST store. fetch builds one SELECT over every column of a table; its
 * condition is the caller's filters followed by the table's policy for the requested access, and
 * each row comes back with its rowid and its values in schema order. select and matching call
 * fetch with parsed filters. project turns one stored row into an ordered JSON object and calls
 * embed for related tables, which fetches again with read access. For writes, matching also
 * records each matched row's grant columns in granted_before_. Values reach SQL as bound
 * parameters, and names come from the schema definitions.
 */
#include "rest_store.h"

#include "concat.h"
#include "row_codec.h"

namespace mercavo::backend {
namespace {

// Each policy is wrapped in parentheses so its own ORs stay inside the AND that comes before it.
// Lookup access adds "1", a condition that holds for every row.
std::string policy_sql(const TableDef& table, Access access) {
  switch (access) {
    case Access::kRead:
      return concat("(", table.read_policy, ")");
    case Access::kWrite:
      return concat("(", table.write_policy, ")");
    case Access::kGrant:
      return concat("(", table.grant_policy, ")");
    case Access::kLookup:
      break;
  }
  return "1";
}

// A column's position in table.columns is also its position in StoredRow::values. Names passed
// here come from the same table's definitions.
std::size_t column_index(const TableDef& table, std::string_view name) {
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    if (table.columns[i].name == name)
      return i;
  }
  return 0;
}

// Each filter adds a fragment ending in " AND " that fetch closes with the policy. Two filters
// give: t."a" = ?1 AND t."b" IS ?2 AND. The numbers follow filter_values' order.
std::string filters_sql(const std::vector<Filter>& filters) {
  std::string sql;
  for (std::size_t i = 0; i < filters.size(); ++i) {
    // IS compares NULL as a value, so one bound parameter serves null, true and false alike.
    const char* op = filters[i].op == FilterOperator::kIs ? " IS ?" : " = ?";
    sql += concat("t.", quoted(filters[i].column->name), op, std::to_string(i + 1), " AND ");
  }
  return sql;
}

std::vector<SqlValue> filter_values(const std::vector<Filter>& filters) {
  std::vector<SqlValue> values;
  values.reserve(filters.size());
  for (const auto& filter : filters)
    values.push_back(filter.value);
  return values;
}

}  // namespace

std::string quoted(std::string_view name) {
  return concat("\"", name, "\"");
}

// Takes the grant columns' values out of a full row, in the order grant_columns lists them.
std::vector<SqlValue> granting_values(const TableDef& table, const std::vector<SqlValue>& values) {
  std::vector<SqlValue> granting;
  for (const auto name : table.grant_columns)
    granting.push_back(values[column_index(table, name)]);
  return granting;
}

Expected<std::vector<RestStore::StoredRow>, RestError> RestStore::fetch(
    const TableDef& table, const std::string& where, const std::vector<SqlValue>& params,
    const UserId& uid, Access access) {
  // rowid comes first, so result column i+1 holds table.columns[i].
  std::string sql = "SELECT t.rowid";
  for (const auto& column : table.columns)
    sql += concat(", t.", quoted(column.name));
  // where is either empty or ends in " AND ", so appending the policy completes the condition.
  // Ordering by rowid keeps the answer order the same across calls.
  sql += concat(" FROM ", quoted(table.name), " AS t WHERE ", where, policy_sql(table, access),
                " ORDER BY t.rowid");
  auto statement = database_.prepare(sql);
  if (!statement)
    return fail(database_failure(statement.error(), table));
  // Positional parameters ?1, ?2, … take params in order; $uid takes the caller's id, or NULL
  // without a user, for the policy text to use.
  for (std::size_t i = 0; i < params.size(); ++i)
    statement->bind(static_cast<int>(i + 1), params[i]);
  statement->bind("$uid", uid ? SqlValue{*uid} : SqlValue{});
  std::vector<StoredRow> rows;
  while (true) {
    // step yields an error, false once the rows are exhausted, or true with a row ready.
    auto has_row = statement->step();
    if (!has_row)
      return fail(database_failure(has_row.error(), table));
    if (!*has_row)
      return rows;
    StoredRow row{statement->column_int(0), {}};
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
      row.values.push_back(statement->column(static_cast<int>(i + 1)));
    }
    rows.push_back(std::move(row));
  }
}

Expected<nlohmann::ordered_json, RestError> RestStore::embed(const TableDef& table,
                                                             const EmbedSelection& selection,
                                                             const StoredRow& row,
                                                             const UserId& uid) {
  // A to-one embed reads the row's foreign key column; a to-many embed reads the row's id.
  const SqlValue& key = row.values[column_index(table, selection.local_column)];
  // A null key matches nothing, so the answer is null or [] without a query.
  if (std::holds_alternative<std::monostate>(key)) {
    return selection.to_one ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json::array();
  }
  const std::string where = concat("t.", quoted(selection.remote_column), " = ?1 AND ");
  // Related rows are fetched with read access, so a related row the caller may not read is left
  // out like any other.
  auto related = fetch(*selection.table, where, {key}, uid, Access::kRead);
  if (!related)
    return fail(related.error());
  auto to_json = [&](const StoredRow& other) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& field : selection.fields) {
      object[field.key] = column_to_json(
          *field.column, other.values[column_index(*selection.table, field.column->name)]);
    }
    return object;
  };
  if (selection.to_one) {
    // A to-one embed takes the first row in rowid order, or null when none exists or the policy
    // hides it.
    return related->empty() ? nlohmann::ordered_json(nullptr) : to_json(related->front());
  }
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& other : *related)
    list.push_back(to_json(other));
  return list;
}

Expected<nlohmann::ordered_json, RestError> RestStore::project(const TableDef& table,
                                                               const Projection& projection,
                                                               const StoredRow& row,
                                                               const UserId& uid) {
  // Keys are set in projection order, and ordered_json keeps that order in the output.
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const auto& item : projection.items) {
    if (const auto* field = std::get_if<FieldSelection>(&item)) {
      object[field->key] =
          column_to_json(*field->column, row.values[column_index(table, field->column->name)]);
      continue;
    }
    const auto& selection = std::get<EmbedSelection>(item);
    auto embedded = embed(table, selection, row, uid);
    if (!embedded)
      return fail(embedded.error());
    object[selection.key] = std::move(*embedded);
  }
  return object;
}

Expected<JsonRows, RestError> RestStore::select(const TableDef& table, const Projection& projection,
                                                const std::vector<Filter>& filters,
                                                const UserId& uid, Access access) {
  auto rows = fetch(table, filters_sql(filters), filter_values(filters), uid, access);
  if (!rows)
    return fail(rows.error());
  JsonRows result;
  auto appended = append_projected(table, projection, *rows, uid, result);
  if (!appended)
    return fail(appended.error());
  return result;
}

// Fetches each id separately with read access. The result follows the order of ids and leaves out
// any row the caller may not read, so it can hold fewer rows than ids.
Expected<JsonRows, RestError> RestStore::rows_by_id(const TableDef& table,
                                                    const Projection& projection, const RowIds& ids,
                                                    const UserId& uid) {
  JsonRows result;
  for (const auto id : ids) {
    auto rows = fetch(table, "t.rowid = ?1 AND ", {SqlValue{id}}, uid, Access::kRead);
    if (!rows)
      return fail(rows.error());
    auto appended = append_projected(table, projection, *rows, uid, result);
    if (!appended)
      return fail(appended.error());
  }
  return result;
}

// Stops at the first row that fails; rows already appended stay in out.
Expected<Done, RestError> RestStore::append_projected(const TableDef& table,
                                                      const Projection& projection,
                                                      const std::vector<StoredRow>& rows,
                                                      const UserId& uid, JsonRows& out) {
  for (const auto& row : rows) {
    auto projected = project(table, projection, row, uid);
    if (!projected)
      return fail(projected.error());
    out.push_back(std::move(*projected));
  }
  return Done{};
}

Expected<RowIds, RestError> RestStore::matching(const TableDef& table,
                                                const std::vector<Filter>& filters,
                                                const UserId& uid, Access access) {
  auto rows = fetch(table, filters_sql(filters), filter_values(filters), uid, access);
  if (!rows)
    return fail(rows.error());
  RowIds ids;
  for (const auto& row : *rows) {
    ids.push_back(row.rowid);
    // Only write access records the grant columns, keyed by rowid, as they are before any change.
    if (access == Access::kWrite)
      granted_before_[row.rowid] = granting_values(table, row.values);
  }
  return ids;
}

}  // namespace mercavo::backend
