/*
 * Builds and checks compact HS256 tokens made of three parts: base64url of a fixed header, then of
 * the claims, then of an HMAC-SHA256 over the first two. Verifying splits the token, decodes each
 * part, checks the header's alg, the signature and then exp.
 */
#include "jwt.h"

#include "crypto.h"

namespace mercavo::backend {
namespace {

// Header exactly as the hosted service writes it, so tokens look alike byte for byte.
constexpr std::string_view kHeader = R"({"alg":"HS256","typ":"JWT"})";

// The dump is compact, and replace stops invalid UTF-8 in the claims from throwing.
std::string compact_json(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string jwt_sign(const nlohmann::json& claims, std::string_view secret) {
  std::string signing_input =
      base64url_encode(kHeader) + "." + base64url_encode(compact_json(claims));
  const std::string signature = hmac_sha256(secret, signing_input);
  return signing_input + "." + base64url_encode(signature);
}

Expected<nlohmann::json, JwtError> jwt_verify(std::string_view token, std::string_view secret,
                                              std::int64_t now) {
  // Exactly two dots are accepted; a token with one dot or with three is malformed.
  const auto first_dot = token.find('.');
  const auto second_dot =
      first_dot == std::string_view::npos ? first_dot : token.find('.', first_dot + 1);
  if (second_dot == std::string_view::npos ||
      token.find('.', second_dot + 1) != std::string_view::npos) {
    return fail(JwtError::kMalformed);
  }
  std::string header_text;
  std::string payload_text;
  std::string signature;
  if (!base64url_decode(token.substr(0, first_dot), header_text) ||
      !base64url_decode(token.substr(first_dot + 1, second_dot - first_dot - 1), payload_text) ||
      !base64url_decode(token.substr(second_dot + 1), signature)) {
    return fail(JwtError::kMalformed);
  }
  const auto header = nlohmann::json::parse(header_text, nullptr, false);
  if (!header.is_object() || header.value("alg", "") != "HS256")
    return fail(JwtError::kMalformed);
  // The HMAC covers the first two segments as received, not re-encoded, and it is checked before
  // the claims are parsed.
  const std::string expected = hmac_sha256(secret, token.substr(0, second_dot));
  if (!constant_time_equal(expected, signature))
    return fail(JwtError::kBadSignature);
  auto claims = nlohmann::json::parse(payload_text, nullptr, false);
  if (!claims.is_object())
    return fail(JwtError::kMalformed);
  const auto exp = claims.find("exp");
  if (exp != claims.end()) {
    if (!exp->is_number())
      return fail(JwtError::kMalformed);
    // An exp equal to now already counts as expired. A token without exp skips this check.
    if (exp->get<double>() <= static_cast<double>(now))
      return fail(JwtError::kExpired);
  }
  return claims;
}

}  // namespace mercavo::backend
