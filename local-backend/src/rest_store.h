#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "database.h"
#include "expected.h"
#include "rest_error.h"
#include "rest_query.h"
#include "schema.h"

namespace mercavo::backend {

/// The caller's user id, or none for the anonymous role.
using UserId = std::optional<std::string>;

enum class Access {
  kRead,    // the table's read policy
  kWrite,   // the table's write policy
  kGrant,   // the table's grant policy (rows that gain rights)
  kLookup,  // the public lookup (no policy; the caller has checked the request's shape)
};

using RowIds = std::vector<std::int64_t>;
using JsonRows = std::vector<nlohmann::ordered_json>;

/// Reads and writes of the public tables. Callers hold the database lock; every statement is
/// prepared, with names only from the schema's own lists and values only as bound parameters.
class RestStore {
 public:
  explicit RestStore(Database& database) : database_(database) {}

  Expected<JsonRows, RestError> select(const TableDef& table, const Projection& projection,
                                       const std::vector<Filter>& filters, const UserId& uid,
                                       Access access);
  /// The rows with these ids that the caller may read, projected.
  Expected<JsonRows, RestError> rows_by_id(const TableDef& table, const Projection& projection,
                                           const RowIds& ids, const UserId& uid);
  /// The rows a write may touch. For a write, their granting values are kept so that
  /// check_written() can tell a changed grant from a kept one.
  Expected<RowIds, RestError> matching(const TableDef& table, const std::vector<Filter>& filters,
                                       const UserId& uid, Access access);

  Expected<RowIds, RestError> insert(const TableDef& table,
                                     const std::vector<const ColumnDef*>& columns,
                                     const nlohmann::json& rows);
  Expected<Done, RestError> update(
      const TableDef& table, const RowIds& ids,
      const std::vector<std::pair<const ColumnDef*, SqlValue>>& values);
  Expected<Done, RestError> remove(const TableDef& table, const RowIds& ids);
  /// Refuses (42501) when a written row no longer passes the write policy, as WITH CHECK would,
  /// or when it is new or its granting values changed and it fails the grant policy.
  Expected<Done, RestError> check_written(const TableDef& table, const RowIds& ids,
                                          const UserId& uid);

  /// The businesses the caller may enter: each active staff profile with its business, then the
  /// businesses the caller owns without a profile (profile_id null).
  Expected<JsonRows, RestError> user_businesses(const UserId& uid);

 private:
  struct StoredRow {
    std::int64_t rowid = 0;
    std::vector<SqlValue> values;  // in the table's column order
  };
  Expected<std::vector<StoredRow>, RestError> fetch(const TableDef& table, const std::string& where,
                                                    const std::vector<SqlValue>& params,
                                                    const UserId& uid, Access access);
  Expected<nlohmann::ordered_json, RestError> project(const TableDef& table,
                                                      const Projection& projection,
                                                      const StoredRow& row, const UserId& uid);
  /// Projects each row and appends it to `out`.
  Expected<Done, RestError> append_projected(const TableDef& table, const Projection& projection,
                                             const std::vector<StoredRow>& rows, const UserId& uid,
                                             JsonRows& out);
  Expected<nlohmann::ordered_json, RestError> embed(const TableDef& table,
                                                    const EmbedSelection& selection,
                                                    const StoredRow& row, const UserId& uid);

  Database& database_;
  /// The granting values of the rows matched for a write, by rowid.
  std::map<std::int64_t, std::vector<SqlValue>> granted_before_;
};

/// A written row that fails the table's write policy, as the database interface reports it.
RestError policy_violation(const TableDef& table, const UserId& uid);

/// A table or column name as an SQL identifier. Names come only from the schema's own lists, so
/// there is nothing to escape.
std::string quoted(std::string_view name);

/// A row's values (in the table's column order) of the table's granting columns.
std::vector<SqlValue> granting_values(const TableDef& table, const std::vector<SqlValue>& values);

/// A failed statement as the database interface would report it (constraint codes kept).
RestError database_failure(const DbError& error, const TableDef& table);

}  // namespace mercavo::backend
