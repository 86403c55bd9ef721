// The answer pieces both halves of the authentication service use.
#include "auth_answer.h"

#include <cctype>

namespace mercavo::backend {

// Gives an empty string when the field is missing, is not a string, or the body is not an object,
// so callers cannot tell an absent field from an empty one.
std::string string_field(const nlohmann::json& body, const char* name) {
  const auto found = body.find(name);
  return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string normalized_email(std::string email) {
  for (char& c : email)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto first = email.find_first_not_of(" \t");
  const auto last = email.find_last_not_of(" \t");
  return first == std::string::npos ? std::string() : email.substr(first, last - first + 1);
}

// Every database failure becomes a 500 answer with the database message appended.
AuthError internal_error(const DbError& error) {
  return {500, "unexpected_failure", "Database error: " + error.message};
}

// Empty time strings become JSON null. Both email_confirmed_at and confirmed_at, and the
// identity's email_verified flag, come from email_confirmed_at. The single identity reuses the
// user id as identity_id, id, user_id and sub.
nlohmann::json user_json(const UserRecord& user) {
  auto time_or_null = [](const std::string& time) {
    return time.empty() ? nlohmann::json() : nlohmann::json(time);
  };
  const bool confirmed = !user.email_confirmed_at.empty();
  nlohmann::json identity = {{"identity_id", user.id},
                             {"id", user.id},
                             {"user_id", user.id},
                             {"identity_data",
                              {{"email", user.email},
                               {"email_verified", confirmed},
                               {"phone_verified", false},
                               {"sub", user.id}}},
                             {"provider", "email"},
                             {"email", user.email},
                             {"created_at", user.created_at},
                             {"updated_at", user.updated_at},
                             {"last_sign_in_at", time_or_null(user.last_sign_in_at)}};
  return {{"id", user.id},
          {"aud", "authenticated"},
          {"role", "authenticated"},
          {"email", user.email},
          {"email_confirmed_at", time_or_null(user.email_confirmed_at)},
          {"phone", ""},
          {"confirmation_sent_at", time_or_null(user.confirmation_sent_at)},
          {"confirmed_at", time_or_null(user.email_confirmed_at)},
          {"recovery_sent_at", time_or_null(user.recovery_sent_at)},
          {"last_sign_in_at", time_or_null(user.last_sign_in_at)},
          {"app_metadata", {{"provider", "email"}, {"providers", {"email"}}}},
          {"user_metadata", user.user_metadata},
          {"identities", nlohmann::json::array({identity})},
          {"created_at", user.created_at},
          {"updated_at", user.updated_at},
          {"is_anonymous", false}};
}

}  // namespace mercavo::backend
