#include "orvomaster/devices/interval_gap_fill.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QObject>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <string>

#include "orvomaster/counterfiles/little_endian.h"
#include "orvomaster/counterfiles/p15_file.h"
#include "orvomaster/counterfiles/testing/p15_testing.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "platform/text/codepage.h"
#include "platform/vb/error_testing.h"

namespace orvo {
namespace {

using ::testing::HasSubstr;
using testing::KopfAus;
using ::testing::Not;

constexpr int32_t T0 = 1704067200;    // 01.01.2024 00:00
constexpr int32_t kTen = T0 + 36000;  // 01.01.2024 10:00:00
constexpr int32_t kReal = 5;          // the value of every real sample

// The standard output of a command.
std::string Output(const std::string& command) {
  std::string text;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
  ::pclose(pipe);
  return text;
}

class IntervalGapFillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DatenPath = DBPath;
    std::filesystem::create_directories(folder_ / "DB005/S2519");
  }

  // An interval file of input 3 written by the counter files' creator (`days` days of
  // `interval` minutes), its slots 0 to `newest` holding real samples and its header naming
  // slot `newest` at `newest_tm`. Returns the stored path.
  std::string IntervalFile(int32_t interval, int32_t days, int32_t newest, int32_t newest_tm) {
    EXPECT_EQ(RB_15pDateiAnlegen(2519, 3, interval, T0, days, 0),
              platform::vb::Variant(int32_t{0}));
    char tail[8];
    std::snprintf(tail, sizeof tail, "%04d", interval);
    const std::string name =
        "DB005/S2519/z03a" + std::string(interval == 0 ? "015p" : tail) + ".dat";
    std::string bytes = folder_.ReadFile(name);
    if (bytes.size() < 64 + 4 * static_cast<size_t>(newest + 1)) {
      ADD_FAILURE() << "no file " << name;
      return "";
    }
    for (int32_t slot = 0; slot <= newest; ++slot) PutLong(bytes, 64 + 4 * slot, kReal);
    Header15p header = KopfAus(bytes);
    header.PosNeu = newest;
    NeuesteZeitSetzen(header, newest_tm);
    testing::KopfSetzen(bytes, header);
    folder_.WriteFile(name, bytes);
    native_ = folder_ / name;
    return DatenPath + "S2519\\z03a" + name.substr(name.size() - 8);
  }
  std::string Bytes() const { return folder_.ReadFile(native_.substr(folder_.path().size() + 1)); }
  int32_t Sample(const std::string& bytes, int32_t slot) const {
    return GetLong(bytes, 64 + 4 * slot);
  }

  MandantStartFolder folder_{"005"};
  std::string native_;
};

TEST_F(IntervalGapFillTest, ZerosFollowTheNewestRealSampleWhichStays) {
  const std::string path = IntervalFile(1, 1, 600, kTen);
  ASSERT_EQ(Tolv_LueckenAuffuellen(path, platform::vb::Variant::Long(kTen + 150)), 0);
  const std::string bytes = Bytes();
  const Header15p header = KopfAus(bytes);
  EXPECT_EQ(header.PosNeu, 603);
  EXPECT_EQ(header.Back, 605);
  EXPECT_EQ(header.Stunde, 10);
  EXPECT_EQ(header.Minute, 2);
  EXPECT_EQ(header.Sekunde, 30);
  EXPECT_EQ(Sample(bytes, 600), kReal);
  for (int32_t slot : {601, 602, 603}) EXPECT_EQ(Sample(bytes, slot), 0) << slot;
  EXPECT_THAT(platform::text::Cp1252ToUtf8(folder_.Log()),
              HasSubstr("Füllen von " + path + " auf Mo  01.01.2024  10:02:30"));

  // The counter files' own Python reader sees the same: slot 600 is the last one holding a value.
  const std::string dump =
      Output("python3 " ORVO_COUNTERFILES_SCRIPT " dump '" + native_ + "' 2>/dev/null");
  if (dump.empty()) GTEST_SKIP() << "no python3";
  EXPECT_THAT(dump, HasSubstr("header [1440, 603, 605, 1, 1, 2024, 10, 2, 30, 4, 1,"));
  EXPECT_THAT(dump, HasSubstr("\n600 5\n"));
  EXPECT_THAT(dump, Not(HasSubstr("\n601 ")));
}

TEST_F(IntervalGapFillTest, RingEndsAndPointers) {
  struct Case {
    const char* what;
    int32_t interval, days, newest, end_offset;
    int32_t pos_after, back_after;
  };
  // 5 days of 72 minutes hold 100 samples.
  for (const Case& c : {
           Case{"end equal to the newest time: header only", 1, 1, 600, 0, 600, 602},
           Case{"newest sample in the last slot: wraps to slot 0", 1, 1, 1439, 60, 0, 2},
           Case{"newest slot 98 after the fill: back 100", 72, 5, 97, 72 * 60, 98, 100},
           Case{"newest slot 99 after the fill: back reflected to 99", 72, 5, 98, 72 * 60, 99, 99},
       }) {
    const std::string path = IntervalFile(c.interval, c.days, c.newest, kTen);
    ASSERT_EQ(Tolv_LueckenAuffuellen(path, platform::vb::Variant::Long(kTen + c.end_offset)), 0)
        << c.what;
    const std::string bytes = Bytes();
    EXPECT_EQ(KopfAus(bytes).PosNeu, c.pos_after) << c.what;
    EXPECT_EQ(KopfAus(bytes).Back, c.back_after) << c.what;
    EXPECT_EQ(Sample(bytes, c.newest), kReal) << c.what;
    std::filesystem::remove(native_);
  }
}

TEST_F(IntervalGapFillTest, AGapOfManyRingsWritesOneRing) {
  // A one-minute ring of one day, last filled 01.01.2024 10:00, filled up to 13 years later:
  // nearly seven million intervals. Every slot ends as 0 and the newest slot is where the
  // intervals one by one would have left it. The fill yields to the event loop once per slot
  // written, which a timer due at every pass counts.
  const std::string path = IntervalFile(1, 1, 600, kTen);
  const int32_t end = kTen + 410'000'000;
  const int64_t intervals = (int64_t{end} - kTen + 59) / 60;
  int64_t passes = 0;
  QTimer every_pass;
  QObject::connect(&every_pass, &QTimer::timeout, [&passes] { ++passes; });
  every_pass.start(0);
  ASSERT_EQ(Tolv_LueckenAuffuellen(path, platform::vb::Variant::Long(end)), 0);
  every_pass.stop();
  EXPECT_GE(passes, 1);
  EXPECT_LE(passes, 3 * 1440);
  const std::string bytes = Bytes();
  const Header15p header = KopfAus(bytes);
  EXPECT_EQ(header.PosNeu, (600 + intervals) % 1440);
  for (int32_t slot = 0; slot < 1440; ++slot) ASSERT_EQ(Sample(bytes, slot), 0) << slot;
  EXPECT_EQ(header.Jahr, 2036);
}

TEST_F(IntervalGapFillTest, NothingWrittenBeforeTheNewestTimeOrWithoutAnInterval) {
  std::string path = IntervalFile(1, 1, 600, kTen);
  const std::string before = Bytes();
  // The end time may come as a numeric text.
  EXPECT_EQ(Tolv_LueckenAuffuellen(path, platform::vb::Variant(std::to_string(kTen - 60))), 0);
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(platform::vb::ErrorOf([&] { Tolv_LueckenAuffuellen(path, "zehn Uhr"); }), 13);
  std::filesystem::remove(native_);

  // A quarter-hour series (interval 0) would never advance: refused, unchanged.
  path = IntervalFile(0, 1, 40, kTen);
  const std::string series = Bytes();
  EXPECT_EQ(Tolv_LueckenAuffuellen(path, platform::vb::Variant::Long(kTen + 3600)), -1);
  EXPECT_EQ(Bytes(), series);

  EXPECT_EQ(
      Tolv_LueckenAuffuellen(DatenPath + "S2519\\fehlt.dat", platform::vb::Variant::Long(kTen)),
      -1);
}

}  // namespace
}  // namespace orvo
