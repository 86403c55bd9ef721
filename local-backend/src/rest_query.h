#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "database.h"
#include "expected.h"
#include "rest_error.h"
#include "schema.h"

namespace mercavo::backend {

/// A plain column in the answer, under `key` (the alias, else the column's name).
struct FieldSelection {
  std::string key;
  const ColumnDef* column;
};

/// A related table embedded under `key`: one object (to-one, the row's `local_column` refers to
/// the related `id`) or a list (to-many, the related `remote_column` refers to the row's `id`).
struct EmbedSelection {
  std::string key;
  const TableDef* table;
  std::string_view local_column;
  std::string_view remote_column;
  bool to_one;
  std::vector<FieldSelection> fields;
};

using Selection = std::variant<FieldSelection, EmbedSelection>;

/// What the answer holds for each row, in select-list order.
struct Projection {
  std::vector<Selection> items;
  bool has_embeds() const;
  /// True when every item is a plain column named in `allowed`.
  bool only_columns(const std::vector<std::string_view>& allowed) const;
};

/// How a filter compares: `eq.` (equality) or `is.` (null, true, false, unknown).
enum class FilterOperator { kEq, kIs };

/// A filter, its text already converted to the column's type (`is.null` and `is.unknown` hold
/// no value; `is.true` and `is.false` hold 1 and 0).
struct Filter {
  const ColumnDef* column;
  FilterOperator op = FilterOperator::kEq;
  SqlValue value;
};

using QueryParams = std::vector<std::pair<std::string, std::string>>;

/// Resolves a `select` parameter (empty: every column) against the schema's own lists, so no
/// name from the request ever reaches SQL text.
Expected<Projection, RestError> resolve_projection(const TableDef& table, std::string_view select);

/// Reads the filters among the query parameters; `select` and `columns` are not filters.
Expected<std::vector<Filter>, RestError> parse_filters(const TableDef& table,
                                                       const QueryParams& params);

/// The columns an insert writes: those of `columns` when given, else the keys of the body's
/// objects (which must all have the same keys).
Expected<std::vector<const ColumnDef*>, RestError> insert_columns(const TableDef& table,
                                                                  const QueryParams& params,
                                                                  const nlohmann::json& rows);

RestError unknown_table(std::string_view name);

}  // namespace mercavo::backend
