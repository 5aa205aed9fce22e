// The program on a German desktop: the environment names de_DE.UTF-8 and the application
// object has started, which hands that locale to the whole process. Numbers must still be
// written and read as the program's own settings say, never as the process locale does.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/ui/application.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"
#include "platform/vb/vb_date.h"

namespace platform::ui {
namespace {

constexpr const char* kGerman = "de_DE.UTF-8";

// Puts one locale category back as it was when the scope ends.
class ScopedLocale {
 public:
  ScopedLocale(int category, const char* name)
      : category_(category), saved_(std::setlocale(category, nullptr)) {
    applied_ = std::setlocale(category, name) != nullptr;
  }
  ~ScopedLocale() { std::setlocale(category_, saved_.c_str()); }
  bool applied() const { return applied_; }

 private:
  int category_;
  std::string saved_;
  bool applied_ = false;
};

class GermanDesktopTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    locale_present_ = ScopedLocale(LC_ALL, kGerman).applied();
    if (!locale_present_) return;
    setenv("LANG", kGerman, 1);
    setenv("LC_ALL", kGerman, 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    app_ = StartApplication(argc_, argv_);
  }
  static void TearDownTestSuite() { app_.reset(); }

  void SetUp() override {
    ASSERT_TRUE(locale_present_) << "the locale " << kGerman
                                 << " is missing on this machine; scripts/install-deps "
                                    "generates it";
  }

  static inline bool locale_present_ = false;
  static inline int argc_ = 1;
  static inline char program_name_[] = "locale_test";
  static inline char* argv_[] = {program_name_, nullptr};
  static inline std::unique_ptr<QApplication> app_;
};

TEST_F(GermanDesktopTest, StartKeepsNumbersOfTheProcessInTheCLocale) {
  // The rest of the desktop locale stays in force, so the start really took it.
  EXPECT_EQ(std::string(std::setlocale(LC_TIME, nullptr)), kGerman);
  EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), "C");
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", 1.5);
  EXPECT_STREQ(text, "1.5");
  EXPECT_EQ(std::strtod("2.25", nullptr), 2.25);
}

TEST_F(GermanDesktopTest, VbConversionsIgnoreAGermanProcessLocale) {
  // As if a library or a host program set the numbers of the process to German.
  ScopedLocale german(LC_ALL, kGerman);
  ASSERT_TRUE(german.applied());
  using vb::Format;
  using vb::Variant;
  EXPECT_EQ(Format(1450.0, "000"), "1450");
  EXPECT_EQ(Format(1234.5, "#,##0.00"), "1.234,50");
  EXPECT_EQ(Format(0.5, "0.0"), "0,5");
  EXPECT_EQ(Format(1234.5, "Standard"), "1.234,50");
  EXPECT_EQ(Format(1234.5, "Scientific"), "1,23E+03");
  EXPECT_EQ(Format(0.256, "0.0%"), "25,6%");
  EXPECT_EQ(Format(vb::SerialFromCivil(2021, 8, 15, 9, 5, 7), "dd.mm.yyyy hh:nn:ss"),
            "15.08.2021 09:05:07");
  EXPECT_EQ(vb::CStr(Variant(1234.5)), "1234,5");
  EXPECT_EQ(vb::CStr(Variant::Single(0.25f)), "0,25");
  EXPECT_EQ(vb::Val("1234.5"), 1234.5);
  EXPECT_EQ(vb::Val("1,5"), 1.0);  // Val reads a point only, whatever the settings
  EXPECT_EQ(vb::CDbl(Variant("1.234,5")), 1234.5);
  EXPECT_EQ(vb::CDbl(Variant("2,5E3")), 2500.0);
}

}  // namespace
}  // namespace platform::ui
