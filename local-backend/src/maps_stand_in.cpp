/*
 * Serves the maps loader address with a built-in script, or with 404 when the build carries none.
 * In test runs it also exposes a switch at /_dev/maps that makes the loader answer 503, or hands
 * the script a forced geocoder status. One SharedSwitch, held through a shared_ptr that every
 * route lambda captures, carries the setting between requests. PUT checks a body with
 * parse_maps_switch before storing it. The loader route copies the switch once per request and
 * builds its answer from that copy.
 */
#include "maps_stand_in.h"

#include <memory>
#include <mutex>
#include <regex>

#include "http_support.h"

namespace mercavo::backend {
namespace {

/// The switch shared by the server's threads.
struct SharedSwitch {
  // Guards value, since the server runs handlers on several threads; every read and write goes
  // through get or set.
  std::mutex mutex;
  MapsSwitch value;

  // Returns a copy, so a handler keeps one consistent setting even if a PUT lands while it is
  // answering.
  MapsSwitch get() {
    std::lock_guard lock(mutex);
    return value;
  }
  void set(MapsSwitch next) {
    std::lock_guard lock(mutex);
    value = std::move(next);
  }
};

// Reports the switch as the test routes show it: loader becomes "ok" or "fail", and an absent
// status becomes JSON null, the same shape PUT accepts.
nlohmann::json switch_json(const MapsSwitch& maps_switch) {
  return {
      {"loader", maps_switch.loader_fails ? "fail" : "ok"},
      {"geocoderStatus", maps_switch.geocoder_status ? nlohmann::json(*maps_switch.geocoder_status)
                                                     : nlohmann::json(nullptr)}};
}

}  // namespace

Expected<MapsSwitch, std::string> parse_maps_switch(const nlohmann::json& body) {
  if (!body.is_object())
    return fail(std::string("the body must be a JSON object"));
  // Starts from the defaults, so a field left out of the body goes back to "ok" or to no status.
  MapsSwitch out;
  if (auto loader = body.find("loader"); loader != body.end()) {
    if (*loader == "fail")
      out.loader_fails = true;
    else if (*loader != "ok")
      return fail(std::string(R"("loader" must be "ok" or "fail")"));
  }
  // A null status counts like an absent one and leaves no override.
  if (auto status = body.find("geocoderStatus"); status != body.end() && !status->is_null()) {
    // The word ends up in a served script: only the shape of the service's status words.
    static const std::regex kStatusWord("[A-Z_]{1,32}");
    // regex_match needs the whole word to fit: "ZERO_RESULTS" passes, while "zero_results" or a
    // 33-letter word fails; a number already fails the is_string test.
    if (!status->is_string() || !std::regex_match(status->get<std::string>(), kStatusWord))
      return fail(std::string(R"("geocoderStatus" must be a status word such as "ZERO_RESULTS")"));
    out.geocoder_status = status->get<std::string>();
  }
  return out;
}

std::string served_maps_script(std::string_view script, const MapsSwitch& maps_switch) {
  nlohmann::json options = nlohmann::json::object();
  if (maps_switch.geocoder_status)
    options["geocoderStatus"] = *maps_switch.geocoder_status;
  // Wraps the script in a function that is called at once with the options as STAND_IN_OPTIONS,
  // e.g. an object holding geocoderStatus "ZERO_RESULTS", or an empty object when there is no
  // override.
  std::string out = "(function (STAND_IN_OPTIONS) {\n";
  out += script;
  // The newline before the closing keeps a line comment at the script's end from swallowing it.
  out += "\n})(" + dump_json(options) + ");\n";
  return out;
}

void register_maps_routes(httplib::Server& server, bool test_switch) {
  auto state = std::make_shared<SharedSwitch>();
  server.Get("/maps/api/js", [state](const httplib::Request&, httplib::Response& response) {
    const std::string_view script = maps_stand_in_script();
    // Answers change with the switch between one test and the next.
    response.set_header("Cache-Control", "no-store");
    // An empty script is how a build for the real service answers, so the loader address does not
    // exist here.
    if (script.empty()) {
      response.status = 404;
      response.set_content("This build uses the real maps service.\n", "text/plain; charset=utf-8");
      return;
    }
    const MapsSwitch current = state->get();
    if (current.loader_fails) {
      response.status = 503;
      response.set_content("The maps loader is switched off for a test.\n",
                           "text/plain; charset=utf-8");
      return;
    }
    response.set_content(served_maps_script(script, current), "text/javascript; charset=utf-8");
  });
  // Without the test flag only the loader route exists, and the switch keeps its defaults for the
  // server's life.
  if (!test_switch)
    return;
  server.Get("/_dev/maps", [state](const httplib::Request&, httplib::Response& response) {
    send_json(response, 200, switch_json(state->get()));
  });
  server.Put("/_dev/maps", [state](const httplib::Request& request, httplib::Response& response) {
    // With exceptions off, malformed JSON parses to a discarded value that is not an object, so
    // parse_maps_switch answers it with 400 too.
    const auto body = nlohmann::json::parse(request.body, nullptr, false);
    auto parsed = parse_maps_switch(body);
    if (!parsed)
      return send_json(response, 400, nlohmann::json{{"message", parsed.error()}});
    // A refused body leaves the previous switch in place.
    state->set(*parsed);
    send_json(response, 200, switch_json(*parsed));
  });
  server.Delete("/_dev/maps", [state](const httplib::Request&, httplib::Response& response) {
    // Puts both fields back to their defaults.
    state->set({});
    send_json(response, 200, switch_json({}));
  });
}

}  // namespace mercavo::backend
