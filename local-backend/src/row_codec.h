#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "database.h"
#include "expected.h"
#include "rest_error.h"
#include "schema.h"

namespace mercavo::backend {

/// A stored value as JSON of the column's type (booleans live as 0/1 in SQLite).
nlohmann::ordered_json column_to_json(const ColumnDef& column, const SqlValue& value);

/// A JSON body value for a column; a value of the wrong type is refused as Postgres would (22P02).
Expected<SqlValue, RestError> json_to_column(const ColumnDef& column, const nlohmann::json& value);

/// The text of an `eq.` filter for a column.
Expected<SqlValue, RestError> text_to_column(const ColumnDef& column, std::string_view text);

}  // namespace mercavo::backend
