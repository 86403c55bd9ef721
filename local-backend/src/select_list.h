#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "expected.h"

namespace mercavo::backend {

/// One entry of a `select` list: a column ("name", "alias:name", "*") or an embedded relation
/// ("businesses(name,logo_url)"), whose children are plain columns (one level of embedding).
struct SelectItem {
  std::string alias;
  std::string name;
  bool is_embed = false;
  std::vector<SelectItem> children;
};

/// Parses a select list; white space outside double quotes is ignored. Relation hints after "!"
/// are dropped (each pair of our tables has at most one foreign key). The error is a short reason.
Expected<std::vector<SelectItem>, std::string> parse_select_list(std::string_view text);

/// Parses the `columns` list of an insert: names, optionally in double quotes, joined by ",".
Expected<std::vector<std::string>, std::string> parse_column_list(std::string_view text);

}  // namespace mercavo::backend
