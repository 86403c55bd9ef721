// mercavo-paint-probe [--settle-ms N] [--cpu-ms M] -- COMMAND ARGS...
// Starts COMMAND on the X display, measures the time until its window is mapped and until it first
// shows page content (the middle of the window holds more than a few colours), and whether the
// window showed plain white in between; waits N ms, then sums the resident and proportional
// memory of COMMAND's whole process tree. With --cpu-ms it also sums the CPU
// time the tree spends in the M ms after the first paint (M ≥ N; the start page's run). Then it
// stops COMMAND and prints one JSON line.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kProbeSize = 240;
constexpr size_t kContentColours = 8;
constexpr auto kPollInterval = 5ms;
constexpr auto kDeadline = 60s;

struct DisplayClose {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
struct ImageDestroy {
  void operator()(XImage* image) const { XDestroyImage(image); }
};
struct XFreeDeleter {
  void operator()(void* data) const { XFree(data); }
};

std::optional<long> window_pid(Display* display, Window window) {
  static const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", True);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* raw = nullptr;
  if (pid_atom == None || XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL,
                                             &type, &format, &count, &after, &raw) != Success) {
    return std::nullopt;
  }
  std::unique_ptr<unsigned char, XFreeDeleter> data(raw);
  if (!data || count != 1 || format != 32)
    return std::nullopt;
  return *reinterpret_cast<long*>(data.get());
}

// The largest viewable top-level window of `pid`.
std::optional<Window> find_window(Display* display, pid_t pid) {
  Window root_return, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root_return, &parent, &children, &count))
    return std::nullopt;
  std::unique_ptr<Window, XFreeDeleter> owned(children);
  std::optional<Window> best;
  int best_area = 0;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (window_pid(display, children[i]) != pid ||
        !XGetWindowAttributes(display, children[i], &attributes) ||
        attributes.map_state != IsViewable || attributes.width * attributes.height <= best_area) {
      continue;
    }
    best = children[i];
    best_area = attributes.width * attributes.height;
  }
  return best;
}

bool shows_content(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.width < kProbeSize ||
      attributes.height < kProbeSize) {
    return false;
  }
  std::unique_ptr<XImage, ImageDestroy> image(
      XGetImage(display, window, (attributes.width - kProbeSize) / 2,
                (attributes.height - kProbeSize) / 2, kProbeSize, kProbeSize, AllPlanes, ZPixmap));
  if (!image)
    return false;
  std::set<unsigned long> colours;
  for (int y = 0; y < kProbeSize && colours.size() < kContentColours; y += 2) {
    for (int x = 0; x < kProbeSize; x += 2)
      colours.insert(XGetPixel(image.get(), x, y));
  }
  return colours.size() >= kContentColours;
}

// True if the middle of the window is plain white: the web view's own background, not the page's.
bool shows_white(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes))
    return false;
  std::unique_ptr<XImage, ImageDestroy> image(XGetImage(
      display, window, attributes.width / 2, attributes.height / 2, 1, 1, AllPlanes, ZPixmap));
  return image && (XGetPixel(image.get(), 0, 0) & 0xffffff) == 0xffffff;
}

std::vector<pid_t> process_tree(pid_t root) {
  std::vector<std::pair<pid_t, pid_t>> parents;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos)
      continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos)
      continue;
    std::istringstream rest(line.substr(close + 2));
    char state;
    pid_t parent;
    if (rest >> state >> parent)
      parents.emplace_back(std::stoi(name), parent);
  }
  std::vector<pid_t> tree{root};
  for (size_t i = 0; i < tree.size(); ++i) {
    for (const auto& [pid, parent] : parents) {
      if (parent == tree[i])
        tree.push_back(pid);
    }
  }
  return tree;
}

// Kibibytes of the "Rss:" and "Pss:" lines of a process's smaps_rollup.
std::pair<long, long> memory_of(pid_t pid) {
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  long rss = 0, pss = 0;
  for (std::string line; std::getline(rollup, line);) {
    std::istringstream fields(line);
    std::string key;
    long value = 0;
    if (!(fields >> key >> value))
      continue;
    if (key == "Rss:")
      rss = value;
    else if (key == "Pss:")
      pss = value;
  }
  return {rss, pss};
}

// User plus system CPU time of a process so far, in milliseconds (0 once it is gone).
double cpu_ms_of(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const auto close = line.rfind(')');
  if (close == std::string::npos)
    return 0;
  // Fields after the command: state (3) … utime (14), stime (15).
  std::istringstream rest(line.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int index = 3; index <= 15 && rest >> field; ++index) {
    if (index == 14)
      utime = std::stoull(field);
    else if (index == 15)
      stime = std::stoull(field);
  }
  return 1000.0 * static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// CPU milliseconds of every process of the tree, by pid.
std::vector<std::pair<pid_t, double>> tree_cpu(pid_t root) {
  std::vector<std::pair<pid_t, double>> times;
  for (const pid_t member : process_tree(root))
    times.emplace_back(member, cpu_ms_of(member));
  return times;
}

// CPU spent between two snapshots; a process that appeared in between counts from zero.
double cpu_between(const std::vector<std::pair<pid_t, double>>& before,
                   const std::vector<std::pair<pid_t, double>>& after) {
  double total = 0;
  for (const auto& [pid, ms] : after) {
    double start = 0;
    for (const auto& [earlier, earlier_ms] : before) {
      if (earlier == pid)
        start = earlier_ms;
    }
    total += ms - start;
  }
  return total;
}

// Windows come and go while the tree is walked; a vanished one is simply not a match.
int ignore_x_error(Display*, XErrorEvent*) {
  return 0;
}

pid_t launch(char** argv) {
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    execvp(argv[0], argv);
    std::perror("exec");
    _exit(127);
  }
  return pid;
}

void stop(pid_t pid) {
  const auto tree = process_tree(pid);
  kill(-pid, SIGTERM);
  for (int i = 0; i < 100 && waitpid(pid, nullptr, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(20ms);
  for (const pid_t member : tree)
    kill(member, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  int settle_ms = 3000;
  int cpu_window_ms = 0;
  int at = 1;
  for (; at < argc && std::strcmp(argv[at], "--") != 0; ++at) {
    if (std::strcmp(argv[at], "--settle-ms") == 0 && at + 1 < argc)
      settle_ms = std::atoi(argv[++at]);
    else if (std::strcmp(argv[at], "--cpu-ms") == 0 && at + 1 < argc)
      cpu_window_ms = std::atoi(argv[++at]);
  }
  if (at + 1 >= argc || (cpu_window_ms > 0 && cpu_window_ms < settle_ms)) {
    std::fprintf(
        stderr, "usage: mercavo-paint-probe [--settle-ms N] [--cpu-ms M ≥ N] -- COMMAND ARGS...\n");
    return 2;
  }
  std::unique_ptr<Display, DisplayClose> display(XOpenDisplay(nullptr));
  if (!display) {
    std::fprintf(stderr, "mercavo-paint-probe: no display\n");
    return 1;
  }

  XSetErrorHandler(ignore_x_error);
  const auto start = Clock::now();
  const pid_t pid = launch(argv + at + 1);
  const auto since_start = [&start] {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  std::optional<double> window_ms, first_paint_ms;
  bool white_before_paint = false;
  while (!first_paint_ms && Clock::now() - start < kDeadline) {
    const auto window = find_window(display.get(), pid);
    if (window && !window_ms)
      window_ms = since_start();
    if (window && shows_content(display.get(), *window)) {
      first_paint_ms = since_start();
    } else {
      white_before_paint = white_before_paint || (window && shows_white(display.get(), *window));
      std::this_thread::sleep_for(kPollInterval);
    }
  }
  if (!first_paint_ms) {
    stop(pid);
    std::fprintf(stderr, "mercavo-paint-probe: no content within the deadline\n");
    return 1;
  }

  const auto painted = Clock::now();
  const auto cpu_start = tree_cpu(pid);
  std::this_thread::sleep_until(painted + std::chrono::milliseconds(settle_ms));
  long rss = 0, pss = 0;
  const auto tree = process_tree(pid);
  for (const pid_t member : tree) {
    const auto [member_rss, member_pss] = memory_of(member);
    rss += member_rss;
    pss += member_pss;
  }
  std::string cpu;
  if (cpu_window_ms > 0) {
    std::this_thread::sleep_until(painted + std::chrono::milliseconds(cpu_window_ms));
    cpu = ",\"cpu_ms\":" + std::to_string(std::lround(cpu_between(cpu_start, tree_cpu(pid))));
  }
  stop(pid);
  std::printf(
      "{\"window_ms\":%.1f,\"white_before_paint\":%s,\"first_paint_ms\":%.1f,\"rss_kib\":%ld,"
      "\"pss_kib\":%ld,\"processes\":%zu%s}\n",
      window_ms.value_or(*first_paint_ms), white_before_paint ? "true" : "false", *first_paint_ms,
      rss, pss, tree.size(), cpu.c_str());
  return 0;
}
