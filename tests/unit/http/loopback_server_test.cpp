// The server base of the local backend and mercavo-serve, over real loopback sockets.
#include "loopback_server.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace mercavo::http {
namespace {

/// A raw client socket, for what httplib's client never sends.
class RawClient {
 public:
  // A failed connect is only recorded in connected_, which the tests assert.
  explicit RawClient(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    timeval wait{3, 0};  // a test that hangs fails instead
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  }
  ~RawClient() { ::close(fd_); }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return connected_; }
  // MSG_NOSIGNAL stops a write to a closed peer from raising SIGPIPE and ending the test process;
  // the byte count is ignored.
  void send(const std::string& text) { ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL); }
  /// Everything until the server closes the connection (or the receive timeout).
  std::string read_all() {
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = ::recv(fd_, buffer, sizeof buffer, 0)) > 0)
      text.append(buffer, static_cast<std::size_t>(got));
    // recv returns 0 on an orderly close and -1 when the receive timeout hits, so closed_ tells a
    // server close apart from a timeout.
    closed_ = got == 0;
    return text;
  }
  bool closed() const { return closed_; }

 private:
  int fd_;
  bool connected_ = false;
  bool closed_ = false;
};

class LoopbackServerTest : public ::testing::Test {
 protected:
  // Registers the echo routes and a pre-routing guard, binds a loopback port, and runs the server
  // on its own thread. Waiting for is_running keeps the first request from racing the listen.
  void start(ServerLimits limits) {
    server_ = std::make_unique<LoopbackServer>(limits);
    server_->Get("/echo", [](const httplib::Request& request, httplib::Response& response) {
      // What a handler sees of ranges: the header when it is usable, never the library's list.
      response.set_content("range=" + request.get_header_value("Range") +
                               " parsed=" + std::to_string(request.ranges.size()),
                           "text/plain");
    });
    server_->Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content("body=" + request.body, "text/plain");
    });
    // Every path except /refused falls through to normal routing.
    server_->set_pre_routing_handler([](const httplib::Request& request, httplib::Response& res) {
      if (request.path != "/refused")
        return httplib::Server::HandlerResponse::Unhandled;
      res.status = 401;  // answered without reading the body
      return httplib::Server::HandlerResponse::Handled;
    });
    // Port 0 lets the system pick a free port, and bound.port reports which one it chose.
    const auto bound = server_->bind_loopback(0);
    ASSERT_TRUE(bound);
    port_ = bound.port;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // stop has to come before join, because listen_after_bind only returns once the server is
  // stopped.
  void TearDown() override {
    if (server_) {
      server_->stop();
      thread_.join();
    }
  }
  // Two-second timeouts make a wedged server fail the test instead of hanging it.
  httplib::Client client() const {
    httplib::Client client("127.0.0.1", port_);
    client.set_connection_timeout(std::chrono::seconds(2));
    client.set_read_timeout(std::chrono::seconds(2));
    return client;
  }

  std::unique_ptr<LoopbackServer> server_;
  std::thread thread_;
  int port_ = 0;
};

// A second server on the taken port gets EADDRINUSE, and bind_failure turns that into a readable
// message.
TEST_F(LoopbackServerTest, APortIsNeverShared) {
  start({});
  LoopbackServer second;
  const auto bound = second.bind_loopback(port_);
  EXPECT_FALSE(bound);
  EXPECT_EQ(bound.error, EADDRINUSE);
  EXPECT_EQ(bind_failure(port_, bound.error),
            "port " + std::to_string(port_) + " is already in use");
}

// With only 2 workers, 8 connections stuck mid-head and one idle connection must not keep the 4
// later requests from being answered.
TEST_F(LoopbackServerTest, SlowHeadsHoldNoWorkerAndAreCutOff) {
  ServerLimits limits;
  limits.head_timeout = std::chrono::milliseconds(500);
  limits.max_workers = 2;
  start(limits);
  std::vector<std::unique_ptr<RawClient>> slow;
  for (int i = 0; i < 8; ++i) {
    slow.push_back(std::make_unique<RawClient>(port_));
    ASSERT_TRUE(slow.back()->connected());
    slow.back()->send("GET /echo HTTP/1.1\r\nHost: x\r\n");
  }
  RawClient idle(port_);
  for (int i = 0; i < 4; ++i) {
    auto answer = client().Get("/echo");
    ASSERT_TRUE(answer) << "request " << i << " was not answered";
    EXPECT_EQ(answer->status, 200);
  }
  // Once the head timeout passes, a half-sent head hears why; an idle connection just closes.
  const std::string heard = slow.front()->read_all();
  EXPECT_EQ(heard.rfind("HTTP/1.1 408 ", 0), 0u) << heard;
  EXPECT_TRUE(slow.front()->closed());
  EXPECT_EQ(idle.read_all(), "");
  EXPECT_TRUE(idle.closed());
}

TEST_F(LoopbackServerTest, KeepAliveAndPipelinedRequestsAreAnsweredInOrder) {
  start({});
  RawClient raw(port_);
  // Two requests in one write: the POST's 3-byte body ends exactly where the GET begins, and
  // Connection: close makes the server close after the second answer, so read_all returns.
  raw.send(
      "POST /echo HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nuno"
      "GET /echo HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  const std::string answers = raw.read_all();
  const auto first = answers.find("body=uno");
  // "range= parsed=0" is the GET echo with no Range header.
  const auto second = answers.find("range= parsed=0");
  EXPECT_NE(first, std::string::npos) << answers;
  EXPECT_NE(second, std::string::npos) << answers;
  EXPECT_LT(first, second);
  EXPECT_TRUE(raw.closed());
}

TEST_F(LoopbackServerTest, AnAnswerBeforeTheBodyClosesTheConnection) {
  start({});
  // The body is exactly 40 bytes (20 + 9 + 2 + 9), all of it the GET text, so a server that read
  // it as a new request would answer 200.
  RawClient raw(port_);
  // The unread body must not be taken for the next request.
  raw.send(
      "POST /refused HTTP/1.1\r\nHost: x\r\nContent-Length: 40\r\n\r\n"
      "GET /echo HTTP/1.1\r\nHost: x\r\n\r\n123456789");
  const std::string answers = raw.read_all();
  EXPECT_EQ(answers.rfind("HTTP/1.1 401 ", 0), 0u) << answers;
  EXPECT_EQ(answers.find("HTTP/1.1 200"), std::string::npos) << answers;
  EXPECT_TRUE(raw.closed());
}

// Only a single well-formed range reaches the handler's header; lists, a list padded with 12000
// commas, and a 12000-digit start are all removed. request.ranges stays empty in every case.
TEST_F(LoopbackServerTest, HandlersSeeOnlyASingleRangeAndTheLibraryNone) {
  start({});
  struct Case {
    std::string range;
    std::string seen;
  } cases[] = {
      {"bytes=0-9", "range=bytes=0-9 parsed=0"},
      {"bytes=0-1,2-3", "range= parsed=0"},
      {"bytes=0-1" + std::string(12000, ','), "range= parsed=0"},
      {"bytes=" + std::string(12000, '1') + "-", "range= parsed=0"},
  };
  for (const auto& c : cases) {
    auto answer = client().Get("/echo", httplib::Headers{{"Range", c.range}});
    ASSERT_TRUE(answer) << c.range.substr(0, 20);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, c.seen);
  }
}

// A 2000-byte header is over the 1024-byte head limit and gets 431; the next request still gets
// 200, so the refusal leaves the server running.
TEST_F(LoopbackServerTest, AnOversizedHeadIsRefused) {
  ServerLimits limits;
  limits.max_head_bytes = 1024;
  start(limits);
  auto answer = client().Get("/echo", httplib::Headers{{"X-Big", std::string(2000, 'x')}});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 431);
  EXPECT_EQ(client().Get("/echo")->status, 200);
}

}  // namespace
}  // namespace mercavo::http
