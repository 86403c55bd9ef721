#pragma once

#include <httplib.h>

#include "asset_handler.h"

namespace mercavo::serve {

/// Answers every GET from the store as the window's scheme handler does, with single byte
/// ranges honoured and every answer's bytes taken from the stored asset.
void install_routes(httplib::Server& server, const store::AssetHandler& handler);

}  // namespace mercavo::serve
