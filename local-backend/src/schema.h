#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mercavo::backend {

enum class ColumnType { kText, kInteger, kReal, kBoolean };

/// One column of a public table; `ddl` is the SQL type and constraints after the name.
struct ColumnDef {
  std::string_view name;
  ColumnType type;
  std::string_view ddl;
};

/// `column` refers to `table`.id.
struct ForeignKeyDef {
  std::string_view column;
  std::string_view table;
};

/// A table reachable through rest/v1. The policies play the part of row-level security: SQL
/// conditions over the row (alias `t`) and the caller's id (`$uid`, NULL for the anonymous role).
struct TableDef {
  std::string_view name;
  std::vector<ColumnDef> columns;
  std::vector<ForeignKeyDef> foreign_keys;
  std::string_view read_policy;
  std::string_view write_policy;
  /// Columns whose values grant rights (a staff profile's place, role and standing): a row
  /// inserted, or changed in one of them, must also pass `grant_policy` (empty: no such check).
  std::vector<std::string_view> grant_columns;
  std::string_view grant_policy;
  /// Anyone may read `lookup_columns` of rows picked by an equality filter on `lookup_column`
  /// (the e-mail check before a business registers); nothing else of the table.
  std::string_view lookup_column;
  std::vector<std::string_view> lookup_columns;
  std::string_view extra_ddl;
};

const std::vector<TableDef>& public_tables();
const TableDef* find_table(std::string_view name);
const ColumnDef* find_column(const TableDef& table, std::string_view name);
const ForeignKeyDef* find_foreign_key(const TableDef& table, std::string_view target);

/// Every CREATE statement of the store: public tables, their indexes and the private tables of
/// the auth, mail and storage parts. Idempotent, so it runs on each start.
std::string schema_sql();

}  // namespace mercavo::backend
