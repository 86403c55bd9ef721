/*
 * Turns a table request's query text into checked structures. The select list becomes a Projection
 * of schema columns and embedded related tables. The other parameters become typed eq or is
 * filters. An insert's columns list or body keys become schema columns. Every name is looked up in
 * the schema, so the results point at schema definitions, and every failure is a RestError with
 * the status and code of the matching database-interface error. Nothing here touches the store,
 * and the routes run these checks before taking the database lock.
 */
#include "rest_query.h"

#include <algorithm>
#include <cctype>

#include "row_codec.h"
#include "select_list.h"

namespace mercavo::backend {
namespace {

RestError unknown_column(const TableDef& table, std::string_view column) {
  return {400, "42703",
          "column " + std::string(table.name) + "." + std::string(column) + " does not exist"};
}

RestError missing_body_column(const TableDef& table, std::string_view column) {
  return {400, "PGRST204",
          "Could not find the '" + std::string(column) + "' column of '" + std::string(table.name) +
              "' in the schema cache"};
}

// A "*" item expands to every column, in table order and under its own name; a named item keeps
// its alias if it has one. The first unknown name ends the whole resolution with 42703, and
// duplicates are kept as given.
Expected<std::vector<FieldSelection>, RestError> resolve_fields(
    const TableDef& table, const std::vector<SelectItem>& items) {
  std::vector<FieldSelection> fields;
  for (const auto& item : items) {
    if (item.name == "*") {
      for (const auto& column : table.columns)
        fields.push_back({std::string(column.name), &column});
      continue;
    }
    const ColumnDef* column = find_column(table, item.name);
    if (column == nullptr)
      return fail(unknown_column(table, item.name));
    fields.push_back({item.alias.empty() ? item.name : item.alias, column});
  }
  return fields;
}

Expected<EmbedSelection, RestError> resolve_embed(const TableDef& table, const SelectItem& item) {
  const TableDef* related = find_table(item.name);
  // outward is a key in this table that points at the related one (to-one); inward is a key in the
  // related table that points back (to-many). When both exist, outward wins.
  const ForeignKeyDef* outward = related ? find_foreign_key(table, related->name) : nullptr;
  const ForeignKeyDef* inward = related ? find_foreign_key(*related, table.name) : nullptr;
  if (outward == nullptr && inward == nullptr) {
    return fail(RestError{400, "PGRST200",
                          "Could not find a relationship between '" + std::string(table.name) +
                              "' and '" + item.name + "' in the schema cache",
                          "Searched for a foreign key relationship between '" +
                              std::string(table.name) + "' and '" + item.name +
                              "' in the schema 'public', but no matches were found."});
  }
  // related is non-null here: without it both keys are null and the function has already returned.
  auto fields = resolve_fields(*related, item.children);
  if (!fields)
    return fail(fields.error());
  // Both join columns start as "id", and only the side that holds the foreign key is replaced.
  // To-one matches the row's key column against the related id; to-many matches the related key
  // column against the row's id.
  EmbedSelection embed{item.alias.empty() ? item.name : item.alias,
                       related,
                       "id",
                       "id",
                       outward != nullptr,
                       std::move(*fields)};
  if (outward != nullptr) {
    embed.local_column = outward->column;
  } else {
    embed.remote_column = inward->column;
  }
  return embed;
}

RestError unparsable_filter(std::string_view value) {
  return {400, "PGRST100", "\"failed to parse filter (" + std::string(value) + ")\"",
          "only the eq and is operators are supported"};
}

/// `is.` takes only the four words the database's IS does, in any case.
Expected<Filter, RestError> parse_is_filter(const ColumnDef& column, std::string_view value) {
  // Lowercasing first makes "is.NULL" and "is.True" read like their lowercase forms.
  std::string word(value.substr(3));
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // null is tested before the type check, so is.null works on a column of any type, while true,
  // false and unknown need a boolean column.
  if (word == "null")
    return Filter{&column, FilterOperator::kIs, SqlValue{}};
  if (word != "true" && word != "false" && word != "unknown")
    return fail(unparsable_filter(value));
  if (column.type != ColumnType::kBoolean) {
    return fail(RestError{
        400, "42804",
        "argument of IS must be type boolean, not the type of " + std::string(column.name)});
  }
  if (word == "unknown")
    return Filter{&column, FilterOperator::kIs, SqlValue{}};
  // The truth words become the integers 1 and 0 that the filter binds.
  return Filter{&column, FilterOperator::kIs, SqlValue{std::int64_t{word == "true" ? 1 : 0}}};
}

Expected<Filter, RestError> parse_filter(const ColumnDef& column, std::string_view value) {
  // rfind from position 0 only tests the prefix: "eq.5" passes and "neq.5" does not.
  if (value.rfind("is.", 0) == 0)
    return parse_is_filter(column, value);
  if (value.rfind("eq.", 0) != 0)
    return fail(unparsable_filter(value));
  // The text after "eq." is converted to the column's type, and a failed conversion's own error is
  // the answer.
  auto converted = text_to_column(column, value.substr(3));
  if (!converted)
    return fail(converted.error());
  return Filter{&column, FilterOperator::kEq, std::move(*converted)};
}

bool is_reserved(std::string_view key) {
  return key == "select" || key == "columns";
}

}  // namespace

bool Projection::has_embeds() const {
  return std::any_of(items.begin(), items.end(), [](const Selection& item) {
    return std::holds_alternative<EmbedSelection>(item);
  });
}

bool Projection::only_columns(const std::vector<std::string_view>& allowed) const {
  // Holds for an empty list; any embed fails, because get_if yields null for it.
  return std::all_of(items.begin(), items.end(), [&](const Selection& item) {
    const auto* field = std::get_if<FieldSelection>(&item);
    return field != nullptr &&
           std::find(allowed.begin(), allowed.end(), field->column->name) != allowed.end();
  });
}

Expected<Projection, RestError> resolve_projection(const TableDef& table, std::string_view select) {
  // An empty select asks for "*", but an error still quotes the text as it came.
  auto items = parse_select_list(select.empty() ? std::string_view("*") : select);
  if (!items) {
    return fail(RestError{400, "PGRST100",
                          "\"failed to parse select parameter (" + std::string(select) + ")\"",
                          items.error()});
  }
  Projection projection;
  for (const auto& item : *items) {
    if (item.is_embed) {
      auto embed = resolve_embed(table, item);
      if (!embed)
        return fail(embed.error());
      projection.items.emplace_back(std::move(*embed));
      continue;
    }
    // Each plain item is resolved on its own, so the projection keeps the select list's order
    // across columns and embeds.
    auto fields = resolve_fields(table, {item});
    if (!fields)
      return fail(fields.error());
    for (auto& field : *fields)
      projection.items.emplace_back(std::move(field));
  }
  return projection;
}

Expected<std::vector<Filter>, RestError> parse_filters(const TableDef& table,
                                                       const QueryParams& params) {
  std::vector<Filter> filters;
  // Parameters arrive as a list, so a repeated key gives one filter per occurrence.
  for (const auto& [key, value] : params) {
    if (is_reserved(key))
      continue;
    const ColumnDef* column = find_column(table, key);
    if (column == nullptr) {
      // These words are refused only after the column lookup, so a table that has a column of that
      // name still filters on it.
      if (key == "order" || key == "limit" || key == "offset" || key == "or" || key == "and") {
        return fail(RestError{400, "PGRST100", "unsupported query parameter (" + key + ")"});
      }
      return fail(unknown_column(table, key));
    }
    auto filter = parse_filter(*column, value);
    if (!filter)
      return fail(filter.error());
    filters.push_back(std::move(*filter));
  }
  return filters;
}

Expected<std::vector<const ColumnDef*>, RestError> insert_columns(const TableDef& table,
                                                                  const QueryParams& params,
                                                                  const nlohmann::json& rows) {
  std::vector<std::string> names;
  const auto given = std::find_if(params.begin(), params.end(),
                                  [](const auto& param) { return param.first == "columns"; });
  // A columns parameter decides alone, and the body's keys are then not compared.
  if (given != params.end()) {
    auto parsed = parse_column_list(given->second);
    if (!parsed) {
      return fail(RestError{400, "PGRST100",
                            "\"failed to parse columns parameter (" + given->second + ")\"",
                            parsed.error()});
    }
    names = std::move(*parsed);
  } else if (!rows.empty()) {
    // Without it, the first row's keys set the list, and every other row must have the same count
    // and names: [{"a":1,"b":2},{"a":1,"c":3}] fails with PGRST102.
    for (const auto& item : rows.front().items())
      names.push_back(item.key());
    for (const auto& row : rows) {
      if (row.size() != names.size() ||
          !std::all_of(names.begin(), names.end(),
                       [&](const auto& name) { return row.contains(name); })) {
        return fail(RestError{400, "PGRST102", "All object keys must match"});
      }
    }
  }
  std::vector<const ColumnDef*> columns;
  // With no columns parameter and an empty body there are no names, so the result is empty. A
  // column named twice is kept once, at its first position.
  for (const auto& name : names) {
    const ColumnDef* column = find_column(table, name);
    if (column == nullptr)
      return fail(missing_body_column(table, name));
    if (std::find(columns.begin(), columns.end(), column) == columns.end())
      columns.push_back(column);
  }
  return columns;
}

// Answers 404 for a path that names no table of the schema.
RestError unknown_table(std::string_view name) {
  return {404, "PGRST205",
          "Could not find the table 'public." + std::string(name) + "' in the schema cache"};
}

}  // namespace mercavo::backend
