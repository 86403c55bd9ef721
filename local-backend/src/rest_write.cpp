/*
 * Turns writes into per-row SQL statements and maps SQLite failures to the database interface's
 * SQLSTATE codes and HTTP statuses. insert, update and remove prepare and run one statement for
 * each row, addressing existing rows by rowid, and stop at the first failure. check_written then
 * re-reads each written row under the write policy. Where the table has a grant policy, it
 * compares the row's granting values with those kept in granted_before_ when the rows were
 * matched.
 */
#include "rest_store.h"

#include "concat.h"
#include "row_codec.h"

namespace mercavo::backend {

RestError policy_violation(const TableDef& table, const UserId& uid) {
  // The database interface answers 401 for the anonymous role and 403 for a signed-in one.
  return {uid ? 403 : 401, "42501",
          concat("new row violates row-level security policy for table \"", table.name, "\"")};
}

RestError database_failure(const DbError& error, const TableDef& table) {
  const std::string table_name(table.name);
  switch (error.code) {
    case SQLITE_CONSTRAINT_FOREIGNKEY:
      return {409, "23503",
              "insert, update or delete on table \"" + table_name +
                  "\" violates a foreign key constraint",
              "A referenced row is missing, or other rows still refer to this one."};
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
      return {409, "23505",
              "duplicate key value violates unique constraint on \"" + table_name + "\"",
              error.message};
    case SQLITE_CONSTRAINT_NOTNULL: {
      // SQLite ends this message with table.column, so the text after the last dot is the column.
      // With no dot, the column is left empty.
      const auto dot = error.message.rfind('.');
      const std::string column = dot == std::string::npos ? "" : error.message.substr(dot + 1);
      return {400, "23502",
              "null value in column \"" + column + "\" of relation \"" + table_name +
                  "\" violates not-null constraint"};
    }
    default:
      return {500, "XX000", "database error: " + error.message};
  }
}

Expected<RowIds, RestError> RestStore::insert(const TableDef& table,
                                              const std::vector<const ColumnDef*>& columns,
                                              const nlohmann::json& rows) {
  std::string sql = concat("INSERT INTO ", quoted(table.name));
  // With no columns, each row gets only its defaults. The loop below still runs once per element
  // of rows and binds nothing.
  if (columns.empty()) {
    sql += " DEFAULT VALUES";
  } else {
    std::string names;
    std::string places;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      names += (i ? ", " : "") + quoted(columns[i]->name);
      // The numbered placeholders match the bind positions below: three columns give "?1, ?2, ?3".
      places += (i ? ", ?" : "?") + std::to_string(i + 1);
    }
    sql += " (" + names + ") VALUES (" + places + ")";
  }
  RowIds ids;
  for (const auto& row : rows) {
    auto statement = database_.prepare(sql);
    if (!statement)
      return fail(database_failure(statement.error(), table));
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const auto value = row.find(columns[i]->name);
      // A key missing from this row is bound from JSON null, which json_to_column turns into SQL
      // NULL rather than leaving the column default to apply.
      auto converted = json_to_column(*columns[i], value == row.end() ? nlohmann::json() : *value);
      if (!converted)
        return fail(converted.error());
      statement->bind(static_cast<int>(i + 1), *converted);
    }
    auto done = statement->run();
    if (!done)
      return fail(database_failure(done.error(), table));
    // The rowid of each inserted row is returned, in input order.
    ids.push_back(database_.last_insert_rowid());
  }
  return ids;
}

Expected<Done, RestError> RestStore::update(
    const TableDef& table, const RowIds& ids,
    const std::vector<std::pair<const ColumnDef*, SqlValue>>& values) {
  if (values.empty())
    return Done{};
  std::string sql = concat("UPDATE ", quoted(table.name), " SET ");
  for (std::size_t i = 0; i < values.size(); ++i) {
    sql += concat(i ? ", " : "", quoted(values[i].first->name), " = ?", std::to_string(i + 1));
  }
  // The rowid takes the placeholder after the SET values. Two values give "?1" and "?2", then
  // "WHERE rowid = ?3".
  const int id_index = static_cast<int>(values.size() + 1);
  sql += concat(" WHERE rowid = ?", std::to_string(id_index));
  for (const auto id : ids) {
    auto statement = database_.prepare(sql);
    if (!statement)
      return fail(database_failure(statement.error(), table));
    for (std::size_t i = 0; i < values.size(); ++i) {
      statement->bind(static_cast<int>(i + 1), values[i].second);
    }
    statement->bind(id_index, SqlValue{id});
    auto done = statement->run();
    if (!done)
      return fail(database_failure(done.error(), table));
  }
  return Done{};
}

Expected<Done, RestError> RestStore::remove(const TableDef& table, const RowIds& ids) {
  const std::string sql = concat("DELETE FROM ", quoted(table.name), " WHERE rowid = ?1");
  for (const auto id : ids) {
    auto statement = database_.prepare(sql);
    if (!statement)
      return fail(database_failure(statement.error(), table));
    statement->bind(1, SqlValue{id});
    auto done = statement->run();
    if (!done)
      return fail(database_failure(done.error(), table));
  }
  return Done{};
}

Expected<Done, RestError> RestStore::check_written(const TableDef& table, const RowIds& ids,
                                                   const UserId& uid) {
  for (const auto id : ids) {
    auto rows = fetch(table, "t.rowid = ?1 AND ", {SqlValue{id}}, uid, Access::kWrite);
    if (!rows)
      return fail(rows.error());
    // A written row that the write-policy read no longer returns fails the whole check, on the
    // first such row.
    if (rows->empty())
      return fail(policy_violation(table, uid));
    if (table.grant_policy.empty())
      continue;
    // A new row, or one whose granting values changed, must pass the grant policy as well.
    const auto before = granted_before_.find(id);
    // A row whose granting values equal those kept before the write skips the grant policy. A
    // rowid with no kept entry, such as a fresh insert, is always checked.
    if (before != granted_before_.end() &&
        before->second == granting_values(table, rows->front().values)) {
      continue;
    }
    auto granted = fetch(table, "t.rowid = ?1 AND ", {SqlValue{id}}, uid, Access::kGrant);
    if (!granted)
      return fail(granted.error());
    if (granted->empty())
      return fail(policy_violation(table, uid));
  }
  return Done{};
}

}  // namespace mercavo::backend
