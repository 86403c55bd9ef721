// mercavo-serve's request handling, from the bytes of a request to the bytes of its answer: the
// head as the server gate passes it on, the HTTP library's parsing, the store and ranges. The
// answer's body is always the stored asset's bytes, or a slice of them that its Content-Range
// names, never more.
#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "asset_handler.h"
#include "fuzz_check.h"
#include "loopback_server.h"
#include "mercavo/settings.h"
#include "policy.h"
#include "request_head.h"
#include "serve_routes.h"

namespace {

using namespace mercavo;

/// A request's bytes in, the answer's bytes out.
class MemoryStream : public httplib::Stream {
 public:
  explicit MemoryStream(std::string_view input) : input_(input) {}
  bool is_readable() const override { return !input_.empty(); }
  bool is_writable() const override { return true; }
  ssize_t read(char* ptr, size_t size) override {
    const size_t count = std::min(size, input_.size());
    std::copy_n(input_.data(), count, ptr);
    input_.remove_prefix(count);
    return static_cast<ssize_t>(count);
  }
  ssize_t write(const char* ptr, size_t size) override {
    output.append(ptr, size);
    return static_cast<ssize_t>(size);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = 40000;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = 4173;
  }
  socket_t socket() const override { return INVALID_SOCKET; }

  std::string output;

 private:
  std::string_view input_;
};

/// The serve routes over a stream, as a LoopbackServer's workers run them.
class ServeUnderTest : public httplib::Server {
 public:
  explicit ServeUnderTest(const store::AssetHandler& handler) {
    serve::install_routes(*this, handler);
    // The library writes no body while it has no listening socket (it takes that for a shutdown).
    bind_to_any_port("127.0.0.1");
  }
  std::string answer(std::string_view request) {
    MemoryStream stream(request);
    bool closed = false;
    process_request(stream, true, closed, http::LoopbackServer::prepare_request);
    return stream.output;
  }
};

const store::AssetHandler& handler() {
  static const store::AssetHandler instance(
      store::embedded_store(), store::fixed_policy_text(store::configured_policy_sources()),
      std::string(settings::kWindowOrigin));
  return instance;
}

std::string header_value(std::string_view head, std::string_view name) {
  for (std::size_t start = 0; start < head.size();) {
    const auto end = head.find("\r\n", start);
    const auto line = head.substr(start, end - start);
    if (line.size() > name.size() && line[name.size()] == ':' &&
        std::equal(name.begin(), name.end(), line.begin(),
                   [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
      auto value = line.substr(name.size() + 1);
      while (!value.empty() && value.front() == ' ')
        value.remove_prefix(1);
      return std::string(value);
    }
    if (end == std::string_view::npos)
      break;
    start = end + 2;
  }
  return {};
}

std::size_t number(std::string_view text) {
  std::size_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The input is the request target, then after a line break the Range header's value.
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto cut = input.find('\n');
  std::string target(input.substr(0, cut));
  std::string range(cut == std::string_view::npos ? "" : input.substr(cut + 1));
  // The target as the library will read it: no blanks or control characters inside.
  std::erase_if(target, [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
  std::erase_if(range, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
  if (target.empty() || target.front() != '/')
    target.insert(target.begin(), '/');
  std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  if (!range.empty())
    request += "Range: " + range + "\r\n";
  request += "\r\n";

  static ServeUnderTest server(handler());
  const std::string answer = server.answer(http::head_with_usable_range(request));
  // On a failed check the answer is printed first, so the finding explains itself.
#undef FUZZ_CHECK
#define FUZZ_CHECK(condition)                                                                    \
  do {                                                                                           \
    if (!(condition)) {                                                                          \
      std::fprintf(stderr, "request:\n%s\nanswer:\n%.2000s\n", request.c_str(), answer.c_str()); \
      std::fprintf(stderr, "invariant failed: %s\n", #condition);                                \
      std::abort();                                                                              \
    }                                                                                            \
  } while (false)
  const auto head_end = answer.find("\r\n\r\n");
  FUZZ_CHECK(head_end != std::string::npos);
  const std::string_view head = std::string_view(answer).substr(0, head_end);
  const std::string_view body = std::string_view(answer).substr(head_end + 4);
  const int status = static_cast<int>(number(head.substr(9, 3)));

  const std::string path = target.substr(0, target.find_first_of("?#"));
  const store::AssetResponse stored = handler().handle(path);
  // A document gets fresh nonces on every request, so its length varies from one to the next.
  const bool page = std::any_of(stored.headers.begin(), stored.headers.end(),
                                [](const auto& h) { return h.first == "Content-Security-Policy"; });
  FUZZ_CHECK(number(header_value(head, "Content-Length")) == body.size());
  if (!page)
    FUZZ_CHECK(body.size() <= stored.body.size());
  if (status == 206) {
    const std::string content_range = header_value(head, "Content-Range");
    FUZZ_CHECK(content_range.starts_with("bytes "));
    const auto dash = content_range.find('-');
    const auto slash = content_range.find('/');
    FUZZ_CHECK(dash != std::string::npos && slash != std::string::npos && dash < slash);
    const std::string_view text(content_range);
    const std::size_t first = number(text.substr(6, dash - 6));
    const std::size_t last = number(text.substr(dash + 1, slash - dash - 1));
    const std::size_t total = number(text.substr(slash + 1));
    FUZZ_CHECK(first <= last && last < total);
    FUZZ_CHECK(body.size() == last - first + 1);
    if (!page) {
      FUZZ_CHECK(total == stored.body.size());
      FUZZ_CHECK(body == std::string_view(stored.body).substr(first, body.size()));
    }
  } else if (status == 200 || status == 500) {
    FUZZ_CHECK(status == stored.status);
    if (!page)
      FUZZ_CHECK(body == stored.body);
  } else {
    // 416 for a range past the end; 400 for a target the library cannot parse.
    FUZZ_CHECK((status == 416 && body.empty()) || status == 400 || status == 414);
  }
  return 0;
}
