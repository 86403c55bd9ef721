// mercavo-rendering-choice: prints "on" or "off", whether this build's window composites with the
// GPU on this machine, so the desktop benchmark can run MiniBrowser the same way.
#include <cstdio>

#include "mercavo/settings.h"
#include "rendering_policy.h"

int main() {
  const auto setting =
      mercavo::platform::parse_hardware_acceleration(mercavo::settings::kHardwareAcceleration);
  const bool on = mercavo::platform::use_hardware_acceleration(
      setting.value_or(mercavo::platform::HardwareAcceleration::kAuto),
      mercavo::platform::probe_renderer());
  std::puts(on ? "on" : "off");
  return 0;
}
