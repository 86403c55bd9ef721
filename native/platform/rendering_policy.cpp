#include "rendering_policy.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <system_error>

namespace mercavo::platform {
namespace {

namespace fs = std::filesystem;

// Drivers whose render nodes give no GL acceleration worth compositing with: buffer-only or
// virtual devices, where Mesa falls back to (or forwards to) a slow renderer.
constexpr std::array<std::string_view, 7> kNoAccelerationDrivers = {
    "vgem", "vkms", "virtio_gpu", "vmwgfx", "vboxvideo", "qxl", "hyperv_drm"};

constexpr std::array<std::string_view, 3> kSoftwareGalliumDrivers = {"llvmpipe", "softpipe",
                                                                     "swrast"};

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool truthy(const char* value) {
  if (!value)
    return false;
  const std::string text = lower(value);
  return text == "1" || text == "true" || text == "yes" || text == "on";
}

bool accelerating_driver(std::string_view driver) {
  return std::find(kNoAccelerationDrivers.begin(), kNoAccelerationDrivers.end(), driver) ==
         kNoAccelerationDrivers.end();
}

}  // namespace

bool use_hardware_acceleration(HardwareAcceleration setting, const RendererFacts& facts) {
  switch (setting) {
    case HardwareAcceleration::kOn:
      return true;
    case HardwareAcceleration::kOff:
      return false;
    case HardwareAcceleration::kAuto:
      break;
  }
  if (facts.software_rendering_forced)
    return false;
  return std::any_of(facts.render_node_drivers.begin(), facts.render_node_drivers.end(),
                     [](const std::string& driver) { return accelerating_driver(driver); });
}

RendererFacts probe_renderer(const fs::path& sys_root, const fs::path& dev_root,
                             const Environment& environment) {
  RendererFacts facts;
  const char* gallium = environment("GALLIUM_DRIVER");
  facts.software_rendering_forced =
      truthy(environment("LIBGL_ALWAYS_SOFTWARE")) ||
      (gallium && std::find(kSoftwareGalliumDrivers.begin(), kSoftwareGalliumDrivers.end(),
                            lower(gallium)) != kSoftwareGalliumDrivers.end());

  // Each /sys/class/drm/renderD* links to its device; the device's "driver" links to the
  // kernel driver, whose folder name is the driver's name.
  std::error_code ec;
  for (fs::directory_iterator it(sys_root / "class/drm", ec), end; it != end && !ec;
       it.increment(ec)) {
    const std::string node = it->path().filename().string();
    if (!node.starts_with("renderD"))
      continue;
    // A node this process cannot open (no permission, not in its sandbox) renders nothing.
    if (::access((dev_root / "dri" / node).c_str(), R_OK | W_OK) != 0)
      continue;
    std::error_code link_error;
    const fs::path driver = fs::read_symlink(it->path() / "device/driver", link_error);
    if (!link_error)
      facts.render_node_drivers.push_back(driver.filename().string());
  }
  std::sort(facts.render_node_drivers.begin(), facts.render_node_drivers.end());
  return facts;
}

RendererFacts probe_renderer() {
  return probe_renderer("/sys", "/dev", [](const char* name) { return std::getenv(name); });
}

}  // namespace mercavo::platform
