/*
 * Recursive-descent parser for the select and columns query parameters. ListParser keeps a single
 * cursor into the text. list reads comma-separated items; item reads a name, an optional alias and
 * an optional parenthesised child list; parse then requires the cursor to reach the end.
 * parse_column_list uses only name, accept and at_end, so it accepts plain or quoted names with no
 * aliases or embedding.
 */
#include "select_list.h"

namespace mercavo::backend {
namespace {

// A plain name stops at these characters or at white space; inside double quotes they are ordinary
// characters.
constexpr std::string_view kDelimiters = ",():\"";

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

class ListParser {
 public:
  explicit ListParser(std::string_view text) : text_(text) {}

  Expected<std::vector<SelectItem>, std::string> parse() {
    auto items = list(0);
    if (!items)
      return items;
    skip_space();
    if (pos_ != text_.size())
      return fail("unexpected \"" + std::string(1, text_[pos_]) + "\"");
    return items;
  }

  Expected<std::string, std::string> name() {
    skip_space();
    if (pos_ < text_.size() && text_[pos_] == '"') {
      // Quoted names run to the next double quote with no escape, so a name cannot contain a
      // double quote, and "" is refused as empty.
      const auto end = text_.find('"', pos_ + 1);
      if (end == std::string_view::npos)
        return fail(std::string("unterminated quote"));
      std::string quoted(text_.substr(pos_ + 1, end - pos_ - 1));
      pos_ = end + 1;
      if (quoted.empty())
        return fail(std::string("empty name"));
      return quoted;
    }
    std::string plain;
    while (pos_ < text_.size() && !is_space(text_[pos_]) &&
           kDelimiters.find(text_[pos_]) == std::string_view::npos) {
      plain.push_back(text_[pos_++]);
    }
    if (plain.empty())
      return fail(std::string("expected a name"));
    return plain;
  }

  // at_end and accept skip leading white space first, which is why spaces between tokens never
  // matter.
  bool at_end() {
    skip_space();
    return pos_ == text_.size();
  }
  bool accept(char c) {
    skip_space();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

 private:
  void skip_space() {
    while (pos_ < text_.size() && is_space(text_[pos_]))
      ++pos_;
  }

  // At least one item is required, so empty text or a trailing comma fails with "expected a name".
  Expected<std::vector<SelectItem>, std::string> list(int depth) {
    std::vector<SelectItem> items;
    do {
      auto next = item(depth);
      if (!next)
        return fail(next.error());
      items.push_back(std::move(*next));
    } while (accept(','));
    return items;
  }

  Expected<SelectItem, std::string> item(int depth) {
    SelectItem result;
    auto first = name();
    if (!first)
      return fail(first.error());
    result.name = std::move(*first);
    // The text before ":" is the alias. A second colon means a cast such as name::text, which is
    // refused.
    if (accept(':')) {
      if (accept(':'))
        return fail(std::string("casts are not supported"));
      auto second = name();
      if (!second)
        return fail(second.error());
      result.alias = std::move(result.name);
      result.name = std::move(*second);
    }
    // For example, "owner:businesses!fk(name)" gives alias owner, name businesses and one child,
    // name. "businesses()" is an embed with no children.
    if (accept('(')) {
      // depth is above zero only inside an embed's parentheses, so a nested embed fails here.
      if (depth > 0)
        return fail(std::string("only one level of embedding is supported"));
      result.is_embed = true;
      result.name = result.name.substr(0, result.name.find('!'));
      if (!accept(')')) {
        auto children = list(depth + 1);
        if (!children)
          return fail(children.error());
        result.children = std::move(*children);
        if (!accept(')'))
          return fail(std::string("expected \")\""));
      }
    }
    // Checked after the alias swap, so "x:*" is refused while a bare "*" passes.
    if (result.name == "*" && !result.alias.empty())
      return fail(std::string("\"*\" takes no alias"));
    return result;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

Expected<std::vector<SelectItem>, std::string> parse_select_list(std::string_view text) {
  return ListParser(text).parse();
}

Expected<std::vector<std::string>, std::string> parse_column_list(std::string_view text) {
  ListParser parser(text);
  std::vector<std::string> names;
  do {
    auto next = parser.name();
    if (!next)
      return fail(next.error());
    names.push_back(std::move(*next));
  } while (parser.accept(','));
  // Rejects leftovers such as "a b" or "a:b", since name stops before white space and ":".
  if (!parser.at_end())
    return fail(std::string("unexpected text after the column list"));
  return names;
}

}  // namespace mercavo::backend
