#include "platform/ui/application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace platform::ui {
namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnvironment {
 public:
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  void Set(const std::string& name, const char* value) {
    const char* old = std::getenv(name.c_str());
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value) {
      setenv(name.c_str(), value, 1);
    } else {
      unsetenv(name.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(ApplicationTest, OffscreenOnlyWhenNothingNamesADisplayOrPlatform) {
  struct Case {
    const char* qpa_platform;
    const char* display;
    const char* wayland_display;
    bool offscreen;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, true}, {"", "", "", true},  // empty values name nothing
      {nullptr, ":0", nullptr, false},   {nullptr, nullptr, "wayland-0", false},
      {"xcb", nullptr, nullptr, false},  // an explicit choice is kept
  };
  for (const Case& c : cases) {
    ScopedEnvironment env;
    env.Set("QT_QPA_PLATFORM", c.qpa_platform);
    env.Set("DISPLAY", c.display);
    env.Set("WAYLAND_DISPLAY", c.wayland_display);
    EXPECT_EQ(NeedsOffscreenPlatform(), c.offscreen)
        << (c.qpa_platform ? c.qpa_platform : "-") << " " << (c.display ? c.display : "-") << " "
        << (c.wayland_display ? c.wayland_display : "-");
  }
}

TEST(ApplicationTest, OffscreenApplicationIsHeadless) { EXPECT_TRUE(IsHeadless()); }

}  // namespace
}  // namespace platform::ui
