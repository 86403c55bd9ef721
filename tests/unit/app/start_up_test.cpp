/*
 * Tests start-up. The start-up hook titles the main window through the platform interface and
 * reports failures. run_on_thread_with_stack runs work on a thread with a requested stack size.
 * build_app_context returns the window record, identity, permissions, icon and an asset handler
 * that serves the window's first address. FakePlatform accepts every platform call, but only
 * has_web_view_window and set_title depend on its fields.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <string>
#include <vector>

#include "app_context.h"
#include "large_stack_thread.h"
#include "start_up_hook.h"

namespace mercavo::app {
namespace {

// Records what the hook asks of the platform; only the calls the hook makes do anything.
class FakePlatform : public platform::WebViewPlatform {
 public:
  // When false, has_web_view_window reports no "main" window, which exercises the hook's check for
  // it.
  bool has_main = true;
  // When true, set_title returns an error and records nothing.
  bool title_fails = false;
  // Each successful set_title call as a (label, title) pair, in call order.
  std::vector<std::pair<std::string, std::string>> titles;

  void register_scheme(std::string_view, platform::SchemeHandler) override {}
  void add_start_script(std::string, std::string_view) override {}
  void set_message_handler(std::string_view, platform::MessageHandler) override {}
  std::optional<platform::Error> create_window(const platform::WindowRecord&,
                                               std::string_view) override {
    return std::nullopt;
  }
  // Only the label "main" exists, and only while has_main is set.
  bool has_web_view_window(std::string_view label) const override {
    return has_main && label == "main";
  }
  std::optional<platform::Error> set_title(std::string_view label,
                                           std::string_view title) override {
    if (title_fails)
      return platform::Error{"refused"};
    titles.emplace_back(label, title);
    return std::nullopt;
  }
  std::optional<platform::Error> navigate(std::string_view, std::string_view) override {
    return std::nullopt;
  }
  std::optional<platform::Error> present(std::string_view) override { return std::nullopt; }
  void open_with_system_handler(std::string_view) override {}
  std::optional<platform::Error> run() override { return std::nullopt; }
};

TEST(StartUpHook, TitlesTheMainWindow) {
  FakePlatform platform;
  EXPECT_EQ(run_start_up_hook(platform), std::nullopt);
  using Title = std::pair<std::string, std::string>;
  EXPECT_EQ(platform.titles, (std::vector<Title>{{"main", "Mercavo Negocios"}}));
}

// With no main window the hook fails before setting any title, with a message about the missing
// window. When set_title itself fails, the hook returns exactly "failed to set window title".
TEST(StartUpHook, FailsWithoutTheMainWindowOrItsTitle) {
  FakePlatform missing;
  missing.has_main = false;
  const auto no_window = run_start_up_hook(missing);
  ASSERT_TRUE(no_window);
  EXPECT_NE(no_window->find("main window must exist"), std::string::npos);
  EXPECT_TRUE(missing.titles.empty());

  FakePlatform refusing;
  refusing.title_fails = true;
  EXPECT_EQ(run_start_up_hook(refusing), "failed to set window title");
}

// The work reads its own thread's stack size with pthread_getattr_np. If that call fails, stack
// stays 0 and the final check fails. kContextThreadStack is 8 × 1024 × 1024 = 8'388'608 bytes, and
// the check uses GE so a stack larger than requested still passes.
TEST(ContextThread, RunsTheWorkOnAnEightMebibyteStackBeforeReturning) {
  size_t stack = 0;
  const bool ran = run_on_thread_with_stack(kContextThreadStack, [&stack]() noexcept {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
      pthread_attr_getstacksize(&attributes, &stack);
      pthread_attr_destroy(&attributes);
    }
  });
  ASSERT_TRUE(ran);
  EXPECT_EQ(kContextThreadStack, 8'388'608u);
  EXPECT_GE(stack, kContextThreadStack);
}

// A one-byte stack is too small for the thread to be created. The function must report false and
// never run the work.
TEST(ContextThread, ReportsAThreadThatCannotBeCreated) {
  bool ran_work = false;
  // Smaller than any stack the system accepts.
  EXPECT_FALSE(run_on_thread_with_stack(1, [&ran_work]() noexcept { ran_work = true; }));
  EXPECT_FALSE(ran_work);
}

// Checks the fixed values of the window record. It also checks that the assets answer the window's
// own URL with a 200 HTML page, so the first document the window loads is in the store.
TEST(AppContext, HoldsTheMainWindowRecordAndServesItsFirstDocument) {
  auto built = build_app_context();
  ASSERT_TRUE(built) << built.error().message;
  const auto& context = built.value();
  const auto& window = context.window;
  EXPECT_EQ(window.label, "main");
  EXPECT_EQ(window.url, "/desktop-start");
  EXPECT_EQ(window.title, "Mercavo Negocios");
  EXPECT_EQ(std::pair(window.width, window.height), std::pair(1280, 800));
  EXPECT_EQ(std::pair(window.min_width, window.min_height), std::pair(768, 600));
  EXPECT_TRUE(window.center && window.resizable && window.maximizable && window.minimizable &&
              window.closable && window.decorations);
  EXPECT_FALSE(window.zoom_hotkeys_enabled);
  EXPECT_EQ(context.identity.bundle_identifier, "com.varnel.mercavo");
  EXPECT_EQ(context.permissions.window_label, "main");

  // The icon must start with the eight-byte PNG signature.
  EXPECT_TRUE(context.window_icon_png.starts_with("\x89PNG\r\n\x1a\n"));

  const auto page = context.assets.handle(window.url);
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.content_type.substr(0, 9), "text/html");
}

}  // namespace
}  // namespace mercavo::app
