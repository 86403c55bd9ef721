/*
 * Converts between JSON bodies, filter text and the SqlValue variants stored in SQLite, choosing
 * by each column's declared type. Booleans are stored as the integers 0 and 1. Refused input
 * becomes a 400 error with code 22P02, naming the type and echoing at most 100 characters of the
 * value. Whole numbers beyond 64 bits get 22003 instead.
 */
#include "row_codec.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace mercavo::backend {
namespace {

// These names appear in invalid-input messages. Text is also the fallback after the switch.
std::string_view type_name(ColumnType type) {
  switch (type) {
    case ColumnType::kBoolean:
      return "boolean";
    case ColumnType::kInteger:
      return "integer";
    case ColumnType::kReal:
      return "double precision";
    case ColumnType::kText:
      break;
  }
  return "text";
}

// Longest piece of a refused value repeated in the error message.
constexpr std::size_t kEchoedLength = 100;

RestError invalid_input(const ColumnDef& column, std::string_view text) {
  // A 150-character value is shown as its first 100 characters followed by "...".
  const std::string shown = text.size() > kEchoedLength
                                ? std::string(text.substr(0, kEchoedLength)) + "..."
                                : std::string(text);
  return {400, "22P02",
          "invalid input syntax for type " + std::string(type_name(column.type)) + ": \"" + shown +
              "\""};
}

/// A refused JSON value for the error message: scalars as text, never a whole array or object.
std::string described(const nlohmann::json& value) {
  if (value.is_object())
    return "(an object)";
  if (value.is_array())
    return "(an array)";
  // The replace handler turns invalid UTF-8 into replacement characters instead of throwing.
  // Strings appear quoted and escaped.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

template <class Number>
bool parse_number(std::string_view text, Number& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be consumed. "12a" parses 12 but leaves "a", so it is refused. from_chars
  // also rejects a leading "+" and surrounding spaces.
  return error == std::errc() && end == text.data() + text.size();
}

/// A JSON number for an integer column: whole and within 64 bits, as Postgres would take it.
Expected<SqlValue, RestError> integer_of(const ColumnDef& column, const nlohmann::json& value) {
  // 2^63: the first whole number past the column's range; a double holds it exactly.
  constexpr double kLimit = 9223372036854775808.0;
  const RestError out_of_range{400, "22003", "integer out of range"};
  if (value.is_number_unsigned()) {
    // An unsigned value above INT64_MAX cannot fit the signed column, so 9223372036854775808 is
    // refused with 22003.
    if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
      return fail(out_of_range);
    return SqlValue{static_cast<std::int64_t>(value.get<std::uint64_t>())};
  }
  if (value.is_number_integer())
    return SqlValue{value.get<std::int64_t>()};
  // Only non-integral JSON numbers reach here. 3.0 is accepted as 3, and 3.5 is refused as invalid
  // input.
  const double number = value.get<double>();
  if (!std::isfinite(number) || std::floor(number) != number)
    return fail(invalid_input(column, described(value)));
  // The lower bound is inclusive because -2^63 is the smallest int64. 2^63 itself is one past the
  // largest.
  if (number < -kLimit || number >= kLimit)
    return fail(out_of_range);
  return SqlValue{static_cast<std::int64_t>(number)};
}

}  // namespace

nlohmann::ordered_json column_to_json(const ColumnDef& column, const SqlValue& value) {
  if (std::holds_alternative<std::monostate>(value))
    return nullptr;
  switch (column.type) {
    case ColumnType::kBoolean:
      // Any stored boolean that is not a nonzero integer, including text, reads as false.
      return std::holds_alternative<std::int64_t>(value) && std::get<std::int64_t>(value) != 0;
    case ColumnType::kInteger:
      if (std::holds_alternative<std::int64_t>(value))
        return std::get<std::int64_t>(value);
      break;
    case ColumnType::kReal:
      if (std::holds_alternative<double>(value))
        return std::get<double>(value);
      if (std::holds_alternative<std::int64_t>(value)) {
        return static_cast<double>(std::get<std::int64_t>(value));
      }
      break;
    case ColumnType::kText:
      break;
  }
  // A value whose stored type differs from the column's comes back as a string. A double becomes
  // std::to_string text, so 2.5 reads as "2.500000".
  if (std::holds_alternative<std::string>(value))
    return std::get<std::string>(value);
  if (std::holds_alternative<std::int64_t>(value))
    return std::to_string(std::get<std::int64_t>(value));
  return std::to_string(std::get<double>(value));
}

Expected<SqlValue, RestError> json_to_column(const ColumnDef& column, const nlohmann::json& value) {
  if (value.is_null())
    return SqlValue{};
  switch (column.type) {
    case ColumnType::kBoolean:
      if (value.is_boolean())
        return SqlValue{std::int64_t{value.get<bool>() ? 1 : 0}};
      if (value.is_string())
        return text_to_column(column, value.get<std::string>());
      break;
    case ColumnType::kInteger:
      if (value.is_number())
        return integer_of(column, value);
      if (value.is_string())
        return text_to_column(column, value.get<std::string>());
      break;
    case ColumnType::kReal:
      // Non-finite doubles are refused. A numeric string such as "1.5" is parsed by
      // text_to_column.
      if (value.is_number() && std::isfinite(value.get<double>()))
        return SqlValue{value.get<double>()};
      if (value.is_string())
        return text_to_column(column, value.get<std::string>());
      break;
    case ColumnType::kText:
      if (value.is_string())
        return SqlValue{value.get<std::string>()};
      // Numbers and booleans are stored as their JSON text, so 1.5 becomes "1.5" and true becomes
      // "true".
      if (value.is_number() || value.is_boolean())
        return SqlValue{value.dump()};
      break;
  }
  return fail(invalid_input(column, described(value)));
}

Expected<SqlValue, RestError> text_to_column(const ColumnDef& column, std::string_view text) {
  switch (column.type) {
    case ColumnType::kBoolean:
      // Only the lowercase forms true, t, false and f are accepted. "TRUE" and "1" are refused.
      if (text == "true" || text == "t")
        return SqlValue{std::int64_t{1}};
      if (text == "false" || text == "f")
        return SqlValue{std::int64_t{0}};
      break;
    case ColumnType::kInteger: {
      std::int64_t number = 0;
      if (parse_number(text, number))
        return SqlValue{number};
      break;
    }
    case ColumnType::kReal: {
      double number = 0;
      if (parse_number(text, number) && std::isfinite(number))
        return SqlValue{number};
      break;
    }
    case ColumnType::kText:
      // Text columns take any filter text unchanged, so this case never fails.
      return SqlValue{std::string(text)};
  }
  return fail(invalid_input(column, text));
}

}  // namespace mercavo::backend
