/*
 * Tests authorisation and routing of page messages. refusal returns a value when a message must be
 * refused: the key is missing or wrong, the window label differs, or the page is not at the local
 * origin. MessageRouter applies that check and then acts by command. "open" passes its argument to
 * the opener callback only when the address is openable. "fetch", unknown commands and empty
 * commands are refused. The fixture records every address handed to the opener, so a test can show
 * that a refusal opened nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "message_router.h"
#include "permissions.h"

namespace mercavo::app {
namespace {

constexpr std::string_view kKey = "HelloWorldHelloWorld";
constexpr std::string_view kOrigin = "mercavo://app";

// Builds a message that passes every check: the main window, a page at the local origin, and the
// right key. Each case then changes one field.
platform::PageMessage message(std::string command, std::string argument) {
  return {.window_label = "main",
          .page_uri = "mercavo://app/app-entry/",
          .key = std::string(kKey),
          .command = std::move(command),
          .argument = std::move(argument)};
}

const Permissions kPermissions{.window_label = "main", .local_origin = std::string(kOrigin)};

// change alters a granted message; refused is the outcome the case expects from refusal.
struct RefusalCase {
  const char* name;
  void (*change)(platform::PageMessage&);
  bool refused;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

class Authorisation : public testing::TestWithParam<RefusalCase> {};

TEST_P(Authorisation, NeedsKeyWindowAndOrigin) {
  auto sent = message("open", "https://example.com");
  GetParam().change(sent);
  EXPECT_EQ(refusal(sent, kKey, kPermissions).has_value(), GetParam().refused);
}

// The page may be the origin's root or carry a query and still pass. Changing the key by one
// character, sending only its first half, using another host under the same scheme, adding a port,
// giving the scheme alone or having no page yet are all refused. The last argument names each
// instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Table, Authorisation,
    testing::Values(
        RefusalCase{"Granted", [](auto&) {}, false},
        RefusalCase{"RootPage", [](auto& m) { m.page_uri = "mercavo://app/"; }, false},
        RefusalCase{"PageWithQuery", [](auto& m) { m.page_uri = "mercavo://app?x=1"; }, false},
        RefusalCase{"NoKey", [](auto& m) { m.key.clear(); }, true},
        RefusalCase{"WrongKey", [](auto& m) { m.key = "HelloWorldHelloWorlD"; }, true},
        RefusalCase{"KeyPrefix", [](auto& m) { m.key = "HelloWorld"; }, true},
        RefusalCase{"OtherWindow", [](auto& m) { m.window_label = "other"; }, true},
        RefusalCase{"HostedWebApp",
                    [](auto& m) { m.page_uri = "http://127.0.0.1:54323/dashboard/"; }, true},
        RefusalCase{"OtherHostOfTheScheme", [](auto& m) { m.page_uri = "mercavo://app.evil/x"; },
                    true},
        RefusalCase{"OtherPort", [](auto& m) { m.page_uri = "mercavo://app:1/"; }, true},
        RefusalCase{"SchemeOnly", [](auto& m) { m.page_uri = "mercavo:"; }, true},
        RefusalCase{"NoPageYet", [](auto& m) { m.page_uri.clear(); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Even when the expected key is empty, an empty sent key is refused, so two empty keys never count
// as a match.
TEST(Authorisation, AnEmptyKeyGrantsNothing) {
  auto sent = message("open", "https://example.com");
  sent.key.clear();
  EXPECT_TRUE(refusal(sent, "", kPermissions));
}

// The router holds the test key and permissions. Its opener only appends to opened_, which the
// tests then inspect.
class Router : public testing::Test {
 protected:
  std::vector<std::string> opened_;
  MessageRouter router_{std::string(kKey), kPermissions,
                        [this](std::string_view address) { opened_.emplace_back(address); }};
};

TEST_F(Router, OpensMatchingAddresses) {
  const auto reply = router_.handle(message("open", "https://varnel.example/privacidad"));
  EXPECT_TRUE(reply.ok);
  EXPECT_EQ(opened_, std::vector<std::string>{"https://varnel.example/privacidad"});
}

// Refusals come from a bad address pattern, a disallowed scheme, an unknown command, an empty
// command, a missing key and a foreign page. After all of them opened_ must still be empty.
TEST_F(Router, RefusesWithoutOpeningAnything) {
  for (const auto& sent : {message("open", "https://-x"), message("open", "ftp://example.com/"),
                           message("launch", "https://example.com"), message("", "")}) {
    EXPECT_FALSE(router_.handle(sent).ok) << sent.command << ' ' << sent.argument;
  }
  auto keyless = message("open", "https://example.com");
  keyless.key = "";
  EXPECT_FALSE(router_.handle(keyless).ok);
  auto foreign = message("open", "https://example.com");
  foreign.page_uri = "https://example.com/";
  EXPECT_FALSE(router_.handle(foreign).ok);
  EXPECT_TRUE(opened_.empty());
}

// A fetch is refused even for an https address that "open" would accept. The reply names the
// address it refused.
TEST_F(Router, RefusesEveryFetch) {
  const auto reply = router_.handle(message("fetch", "https://api.example.com/v1"));
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.text, "url not allowed on the configured scope: https://api.example.com/v1");
}

}  // namespace
}  // namespace mercavo::app
