#pragma once

#include <httplib.h>

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "expected.h"

namespace mercavo::backend {

/// The offline maps stand-in's script as the build made it; empty in a build for the real service.
std::string_view maps_stand_in_script();

/// The test switch: make the loader fail, or every geocoding answer another status.
struct MapsSwitch {
  bool loader_fails = false;
  /// A status word ("ZERO_RESULTS", "REQUEST_DENIED", …); none answers as the data says.
  std::optional<std::string> geocoder_status;
};

/// Reads {"loader": "ok" | "fail", "geocoderStatus": "WORD" | null}; a missing field is reset.
Expected<MapsSwitch, std::string> parse_maps_switch(const nlohmann::json& body);

/// The script served at the loader address: the stand-in wrapped with the switch's options.
std::string served_maps_script(std::string_view script, const MapsSwitch& maps_switch);

/// GET /maps/api/js, the loader address of a build without a maps key. With `test_switch` (test
/// runs only, `--test-faults`) also /_dev/maps: GET shows the switch, PUT sets it, DELETE resets
/// it.
void register_maps_routes(httplib::Server& server, bool test_switch);

}  // namespace mercavo::backend
