#include "orvomaster/counterfiles/forms/raw_input_columns.h"

#include <gtest/gtest.h>

#include <string>

namespace orvo {
namespace {

struct Fall {
  const char* knoten;
  int32_t eingang;
  int32_t basisVorher, artVorher;  // the values of the input before
  int32_t basis, art;
};

TEST(RawInputColumnsTest, BaseAndKindOfAnInput) {
  const Fall faelle[] = {
      // Inputs up to 64 keep what the input before had.
      {"0012", 1, 0, 0, 0, 0},
      {"0012", 64, 0, 0, 0, 0},
      {"0012", 40, 64, 4, 64, 4},
      {"0012", 65, 0, 0, 64, 4},
      {"0012", 128, 0, 0, 64, 4},
      {"0012", 129, 64, 4, 128, 5},
      {"0012", 148, 0, 0, 128, 5},
      {"0012", 149, 0, 0, 148, 3},
      {"0012", 160, 0, 0, 148, 3},
      // Node 5001 takes the memory file of the input's station range, with its base.
      {"5001", 40, 0, 0, 32, 6},
      {"5001", 10, 64, 4, 0, 0},
      {"5001", 70, 0, 0, 64, 4},
  };
  for (const Fall& f : faelle) {
    TolvTyp tolv;
    tolv.KNOTENADR = f.knoten;
    int32_t basis = f.basisVorher;
    int32_t art = f.artVorher;
    RohdatenSpalteUndArt(tolv, f.eingang, basis, art);
    EXPECT_EQ(basis, f.basis) << f.knoten << " input " << f.eingang;
    EXPECT_EQ(art, f.art) << f.knoten << " input " << f.eingang;
  }
}

TEST(RawInputColumnsTest, Node5001WithOneMemoryFileReadsFileZero) {
  TolvTyp tolv;
  tolv.KNOTENADR = "5001";
  tolv.HS_AnzDateien = 1;
  int32_t basis = 0;
  int32_t art = 0;
  RohdatenSpalteUndArt(tolv, 70, basis, art);
  EXPECT_EQ(basis, 0);
  EXPECT_EQ(art, 0);
}

}  // namespace
}  // namespace orvo
