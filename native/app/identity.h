#pragma once

#include <string_view>

namespace mercavo::app {

/// The application's identity, fixed at build time.
struct AppIdentity {
  std::string_view product_name = "Mercavo";
  std::string_view version = "1.0.0";
  std::string_view bundle_identifier = "com.varnel.mercavo";
};

}  // namespace mercavo::app
