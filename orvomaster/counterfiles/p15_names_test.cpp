/*
 * Checks the built names of station inputs and meters against fixed expected paths. SetUp sets
 * DatenPath and MandantNr, and ResetFoundationState runs around each test. The first test goes
 * through RB_15pDateiName and the second through RB_15pDateiNameEingang. The final loop compares
 * both functions on the same station input, so their rules cannot drift apart.
 */
#include "orvomaster/counterfiles/p15_names.h"

#include <gtest/gtest.h>

#include "orvomaster/foundation/state.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

class P15NamesTest : public ::testing::Test {
 protected:
  // The base ".\\" makes every expected station name start with it. Resetting in both SetUp and
  // TearDown keeps these globals from reaching other tests.
  void SetUp() override {
    ResetFoundationState();
    MandantNr = "001";
    DatenPath = ".\\";
  }
  void TearDown() override { ResetFoundationState(); }
};

TEST_F(P15NamesTest, StationAndMeterNames) {
  struct Fall {
    int32_t station, eingang, intervall;
    const char* name;
  };
  // Intervals 0 and 15 share the 15-minute name, while 1, 7 and 60 show the 4-digit interval.
  // Input 123 keeps all three digits. Stations 0 and -3 give "", and station -1 with interval 7
  // gives the extension ".007".
  for (const Fall& f :
       {Fall{2519, 3, 0, ".\\S2519\\z03a015p.dat"}, Fall{2519, 3, 15, ".\\S2519\\z03a015p.dat"},
        Fall{2519, 3, 60, ".\\S2519\\z03a0060.dat"}, Fall{2519, 3, 1, ".\\S2519\\z03a0001.dat"},
        Fall{2519, 3, 7, ".\\S2519\\z03a0007.dat"}, Fall{12, 123, 0, ".\\S0012\\z123a015p.dat"},
        Fall{0, 3, 0, ""}, Fall{-1, 4711, 0, ".\\DB001\\00004711.15p"},
        Fall{-1, 4711, 7, ".\\DB001\\00004711.007"},
        Fall{-2, 4711, 1, ".\\DB001\\Z1\\004711001.orvo"}, Fall{-3, 4711, 1, ""}}) {
    EXPECT_EQ(RB_15pDateiName(".\\", ".\\DB001\\", f.station, f.eingang, f.intervall), f.name)
        << f.station << " " << f.eingang << " " << f.intervall;
  }
}

TEST_F(P15NamesTest, InputNamesFollowTheSameRule) {
  struct Fall {
    vb::Variant station;
    int32_t eingang, intervall;
    const char* name;
  };
  // The station is given as a number and as text; "S2519" and the lower-case "virtuell" both
  // resolve through the text branch.
  const Fall faelle[] = {
      {vb::Variant(int32_t{2519}), 3, 0, ".\\S2519\\z03a015p.dat"},
      {vb::Variant(int32_t{2519}), 123, 0, ".\\S2519\\z123a015p.dat"},
      {vb::Variant(int32_t{2519}), 3, 60, ".\\S2519\\z03a0060.dat"},
      {vb::Variant(int32_t{2519}), 3, 1, ".\\S2519\\z03a0001.dat"},
      {vb::Variant(std::string("S2519")), 3, 0, ".\\S2519\\z03a015p.dat"},
      {vb::Variant(int32_t{2519}), -1, 0, ".\\S2519\\S2519log.txt"},
      {vb::Variant(std::string("virtuell")), 4711, 0, ".\\DB001\\00004711.15p"},
      {vb::Variant(int32_t{-1}), 4711, 0, ".\\DB001\\00004711.15p"},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(RB_15pDateiNameEingang(".\\DB001\\", f.station, f.eingang, f.intervall), f.name)
        << f.eingang << " " << f.intervall;
  }
  // The writer and the creator of a station input meet on one file for every interval.
  for (int32_t intervall : {0, 1, 15, 60}) {
    // RB_15pDateiName gets DatenPath passed as its base, while RB_15pDateiNameEingang reads
    // DatenPath itself. The folder "x" is never used for station 2519.
    for (int32_t eingang : {3, 123}) {
      EXPECT_EQ(RB_15pDateiNameEingang("x", vb::Variant(int32_t{2519}), eingang, intervall),
                RB_15pDateiName(DatenPath, "x", 2519, eingang, intervall));
    }
  }
}

}  // namespace
}  // namespace orvo
