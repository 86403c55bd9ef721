#include <gtest/gtest.h>

#include <string_view>

#include "address_pattern.h"

namespace mercavo::app {
namespace {

struct AddressCase {
  std::string_view address;
  bool opens;
};

void PrintTo(const AddressCase& c, std::ostream* os) {
  *os << '"' << c.address << '"';
}

class AddressPattern : public testing::TestWithParam<AddressCase> {};

TEST_P(AddressPattern, OpensOnlyWholeMatches) {
  EXPECT_EQ(is_openable_address(GetParam().address), GetParam().opens) << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(
    Table, AddressPattern,
    testing::Values(AddressCase{"https://varnel.example/terminos", true},
                    AddressCase{"http://example.com", true},
                    AddressCase{"mailto:soporte@varnel.example", true},
                    AddressCase{"tel:18095550100", true}, AddressCase{"https://a.b", true},
                    AddressCase{"https://_x.example", true},
                    // The first character after the prefix must be a word character.
                    AddressCase{"https://-x", false}, AddressCase{"https://.example", false},
                    AddressCase{"mailto:-x@example.com", false}, AddressCase{"tel:+1809", false},
                    // One word character alone leaves nothing for the trailing ".+".
                    AddressCase{"https://a", false}, AddressCase{"tel:1", false},
                    AddressCase{"ftp://example.com/file", false}, AddressCase{"/register/", false},
                    AddressCase{"terminos", false}, AddressCase{"javascript:alert(1)", false},
                    AddressCase{"file:///etc/passwd", false},
                    AddressCase{"HTTPS://EXAMPLE.COM", false},
                    AddressCase{" https://example.com", false}, AddressCase{"", false},
                    // The whole address must match: a line break ends "." before the end.
                    AddressCase{"https://example.com/\nfile:///x", false}));

}  // namespace
}  // namespace mercavo::app
