/*
 * Tests whether hardware acceleration is used and the probe of the machine that feeds that choice.
 * use_hardware_acceleration takes a build setting (auto, on or off) and RendererFacts, which hold
 * the drivers of usable render nodes and whether software rendering is forced. A fixture builds a
 * fake sysfs and /dev tree under a temp folder, so probe_renderer can be run against chosen nodes,
 * drivers, permissions and environment variables.
 */
#include "rendering_policy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace mercavo::platform {
namespace {

namespace fs = std::filesystem;
using enum HardwareAcceleration;

struct DecisionCase {
  const char* name;
  HardwareAcceleration setting;
  RendererFacts facts;
  bool accelerate;
};

class Decision : public testing::TestWithParam<DecisionCase> {};

TEST_P(Decision, Table) {
  const auto& c = GetParam();
  EXPECT_EQ(use_hardware_acceleration(c.setting, c.facts), c.accelerate);
}

// In auto, acceleration needs at least one driver other than virtio_gpu or vgem and no forced
// software rendering; on and off override the facts either way. Each case's name field becomes its
// test name suffix.
INSTANTIATE_TEST_SUITE_P(
    RenderingPolicy, Decision,
    testing::Values(DecisionCase{"NoGpuAtAll", kAuto, {}, false},
                    DecisionCase{"RealGpu", kAuto, {{"i915"}, false}, true},
                    DecisionCase{"ProprietaryDriver", kAuto, {{"nvidia"}, false}, true},
                    DecisionCase{"VirtualGpuOnly", kAuto, {{"virtio_gpu"}, false}, false},
                    DecisionCase{"BufferOnlyDevice", kAuto, {{"vgem"}, false}, false},
                    DecisionCase{
                        "RealGpuBesideVirtualOne", kAuto, {{"amdgpu", "vgem"}, false}, true},
                    DecisionCase{"SoftwareForcedDespiteGpu", kAuto, {{"i915"}, true}, false},
                    DecisionCase{"ForcedOnWithoutGpu", kOn, {}, true},
                    DecisionCase{"ForcedOnWithSoftwareForced", kOn, {{}, true}, true},
                    DecisionCase{"ForcedOffWithGpu", kOff, {{"i915"}, false}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Matching is exact and case-sensitive; anything else, including an empty string, gives nullopt.
TEST(RenderingPolicy, ParsesTheBuildSetting) {
  EXPECT_EQ(parse_hardware_acceleration("auto"), kAuto);
  EXPECT_EQ(parse_hardware_acceleration("on"), kOn);
  EXPECT_EQ(parse_hardware_acceleration("off"), kOff);
  EXPECT_EQ(parse_hardware_acceleration("ON"), std::nullopt);
  EXPECT_EQ(parse_hardware_acceleration(""), std::nullopt);
}

// A fake /sys and /dev: render nodes linked to their drivers, device nodes with their modes.
class Probe : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep each test's tree apart.
    root_ =
        fs::temp_directory_path() / ("mercavo-probe-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "sys/class/drm");
    fs::create_directories(root_ / "sys/bus/pci/drivers");
    fs::create_directories(root_ / "dev/dri");
  }
  void TearDown() override { fs::remove_all(root_); }

  // Owner read and write is enough for this process to open the node, so it is the default for a
  // usable node.
  static constexpr auto kReadWrite = fs::perms::owner_read | fs::perms::owner_write;

  // `device_node` false: the kernel has the node but this process's /dev does not (a sandbox).
  void add_node(const std::string& node, const std::string& driver, fs::perms mode = kReadWrite,
                bool device_node = true) {
    // As in sysfs: the node's folder has "device", the device has "driver".
    const fs::path device = root_ / "sys/devices/pci" / node;
    // The links mirror sysfs: class/drm/<node> points at the minor folder, that folder's device
    // link points at the PCI device, and the device's driver link points at the driver folder,
    // whose name the probe reports.
    const fs::path minor = device / "drm" / node;
    fs::create_directories(minor);
    fs::create_directories(root_ / "sys/bus/pci/drivers" / driver);
    fs::create_directory_symlink(root_ / "sys/bus/pci/drivers" / driver, device / "driver");
    fs::create_directory_symlink(device, minor / "device");
    fs::create_directory_symlink(minor, root_ / "sys/class/drm" / node);
    // Without the /dev file, the node exists on the kernel side but cannot be opened.
    if (!device_node)
      return;
    std::ofstream(root_ / "dev/dri" / node).put('\n');
    // mode decides whether this process may open the node.
    fs::permissions(root_ / "dev/dri" / node, mode);
  }

  RendererFacts probe(std::map<std::string, std::string> environment = {}) {
    // Environment lookups go through this lambda, so only names in the map are set; the map is
    // captured by reference and outlives the call.
    return probe_renderer(root_ / "sys", root_ / "dev", [&environment](const char* name) {
      const auto it = environment.find(name);
      return it == environment.end() ? nullptr : it->second.c_str();
    });
  }

  fs::path root_;
};

// card0 is not a render node and does not show up; the two drivers come back as i915 then vgem,
// though they were added in the other order.
TEST_F(Probe, ListsTheDriversOfRenderNodesThisProcessMayOpen) {
  add_node("card0", "simpledrm");
  add_node("renderD129", "vgem");
  add_node("renderD128", "i915");
  const auto facts = probe();
  EXPECT_EQ(facts.render_node_drivers, (std::vector<std::string>{"i915", "vgem"}));
  EXPECT_FALSE(facts.software_rendering_forced);
}

TEST_F(Probe, SkipsARenderNodeItCannotOpen) {
  add_node("renderD128", "amdgpu", kReadWrite, /*device_node=*/false);
  EXPECT_TRUE(probe().render_node_drivers.empty());
  // Root is not bound by file permissions, so the unreadable-node half is skipped when running as
  // root.
  if (::geteuid() == 0)
    GTEST_SKIP() << "permissions do not bind root";
  add_node("renderD129", "i915", fs::perms::none);
  EXPECT_TRUE(probe().render_node_drivers.empty());
}

TEST_F(Probe, FindsNothingWithoutDrmAtAll) {
  fs::remove_all(root_ / "sys/class/drm");
  EXPECT_TRUE(probe().render_node_drivers.empty());
}

// LIBGL_ALWAYS_SOFTWARE counts when set to 1 or true but not 0; GALLIUM_DRIVER counts for llvmpipe
// but not for another driver name.
TEST_F(Probe, ReadsMesasSoftwareSwitches) {
  EXPECT_TRUE(probe({{"LIBGL_ALWAYS_SOFTWARE", "1"}}).software_rendering_forced);
  EXPECT_TRUE(probe({{"LIBGL_ALWAYS_SOFTWARE", "true"}}).software_rendering_forced);
  EXPECT_FALSE(probe({{"LIBGL_ALWAYS_SOFTWARE", "0"}}).software_rendering_forced);
  EXPECT_TRUE(probe({{"GALLIUM_DRIVER", "llvmpipe"}}).software_rendering_forced);
  EXPECT_FALSE(probe({{"GALLIUM_DRIVER", "radeonsi"}}).software_rendering_forced);
}

}  // namespace
}  // namespace mercavo::platform
