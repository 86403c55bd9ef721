// A build for the real maps service carries no stand-in.
#include "maps_stand_in.h"

namespace mercavo::backend {

std::string_view maps_stand_in_script() {
  return {};
}

}  // namespace mercavo::backend
