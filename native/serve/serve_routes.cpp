#include "serve_routes.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "byte_range.h"

namespace mercavo::serve {
namespace {

// The raw request target without query or fragment; httplib's own path is already
// percent-decoded, and the store decodes once itself.
std::string_view raw_path(const std::string& target) {
  return std::string_view(target).substr(0, target.find_first_of("?#"));
}

/// Streams `length` bytes of `body` from `offset`. A sized content provider, not set_content:
/// the library would otherwise re-compress every text answer at Brotli's top quality, which
/// costs more than serving the page itself. Every read is bounded by the body.
void send_slice(httplib::Response& response, const std::shared_ptr<const std::string>& body,
                std::size_t offset, std::size_t length, const std::string& content_type) {
  response.set_content_provider(
      length, content_type,
      [body, offset, length](size_t from, size_t count, httplib::DataSink& sink) {
        if (from >= length)
          return false;
        const std::size_t bounded = std::min(count, length - from);
        return sink.write(body->data() + offset + from, bounded);
      });
}

void answer(const store::AssetHandler& handler, const httplib::Request& request,
            httplib::Response& response) {
  auto asset = handler.handle(raw_path(request.target));
  for (auto& [name, value] : asset.headers)
    response.set_header(name, value);
  response.set_header("Cache-Control", "no-store");
  auto body = std::make_shared<const std::string>(std::move(asset.body));
  if (asset.status != 200) {
    response.status = asset.status;
    return send_slice(response, body, 0, body->size(), asset.content_type);
  }
  response.set_header("Accept-Ranges", "bytes");
  const auto range = http::answer_range(request.get_header_value("Range"), body->size());
  switch (range.kind) {
    case http::RangeAnswer::Kind::kWhole:
      response.status = 200;
      return send_slice(response, body, 0, body->size(), asset.content_type);
    case http::RangeAnswer::Kind::kPart:
      response.status = 206;
      response.set_header("Content-Range", http::content_range(range, body->size()));
      return send_slice(response, body, range.offset, range.length, asset.content_type);
    case http::RangeAnswer::Kind::kUnsatisfiable:
      response.status = 416;
      response.set_header("Content-Range", http::content_range(range, body->size()));
      return;
  }
}

}  // namespace

void install_routes(httplib::Server& server, const store::AssetHandler& handler) {
  // Any path, line breaks decoded from %0A included ("." would not match them).
  server.Get(R"([\s\S]*)",
             [&handler](const httplib::Request& request, httplib::Response& response) {
               answer(handler, request, response);
             });
}

}  // namespace mercavo::serve
