// Whether the web view draws with the GPU. Decided at start-up from what the machine offers,
// without creating a GL context (that would cost start-up time and memory). Toolkit-free, so the
// decision is testable without a display.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mercavo::platform {

/// The build's setting: decide at start-up, or force either way (for tests and measurements).
enum class HardwareAcceleration { kAuto, kOn, kOff };

/// "auto", "on" or "off"; nothing for anything else.
constexpr std::optional<HardwareAcceleration> parse_hardware_acceleration(std::string_view text) {
  if (text == "auto")
    return HardwareAcceleration::kAuto;
  if (text == "on")
    return HardwareAcceleration::kOn;
  if (text == "off")
    return HardwareAcceleration::kOff;
  return std::nullopt;
}

/// What start-up can tell about the GL renderer the web view would get.
struct RendererFacts {
  /// Kernel drivers of the render nodes this process may open ("i915", "amdgpu", "vgem", …).
  std::vector<std::string> render_node_drivers;
  /// Mesa is told to draw in software (LIBGL_ALWAYS_SOFTWARE, or a software GALLIUM_DRIVER).
  bool software_rendering_forced = false;
};

/// True if the web view should composite with the GPU: forced on, or in auto mode a real GPU
/// that Mesa is not told to bypass. Software and virtual renderers draw faster and in half the
/// memory without compositing.
bool use_hardware_acceleration(HardwareAcceleration setting, const RendererFacts& facts);

/// Looks a variable up in the environment; null if unset.
using Environment = std::function<const char*(const char*)>;

/// Reads the facts from sysfs and /dev under the given roots and from the variables Mesa itself
/// reads. A few directory reads: no delay worth measuring.
RendererFacts probe_renderer(const std::filesystem::path& sys_root,
                             const std::filesystem::path& dev_root, const Environment& environment);

/// The facts of this machine and process.
RendererFacts probe_renderer();

}  // namespace mercavo::platform
