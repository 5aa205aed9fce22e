#include "orvomaster/counterfiles/p15_search.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "orvomaster/counterfiles/p15_record.h"
#include "orvomaster/counterfiles/testing/counting_seam.h"
#include "orvomaster/counterfiles/testing/p15_testing.h"
#include "platform/fs/testing/temp_folder.h"

namespace orvo {
namespace {

TEST(P15SearchTest, RingPositionsCountFromTheSlotAfterTheNewest) {
  struct Fall {
    int64_t pos, slot;
  };
  for (const Fall& f : {Fall{96, 40}, Fall{1, 41}, Fall{56, 0}, Fall{55, 95}, Fall{57, 1}}) {
    EXPECT_EQ(RB_15pRingIndex(f.pos, 96, 40), f.slot) << f.pos;
  }
}

TEST(P15SearchTest, FindsEveryTimeOfAFullRingWithAFewReads) {
  // A full ring of 96 slots, newest in slot 40: position p holds Tm base + 900 p.
  constexpr int32_t base = 1704067200;
  Header15p header;
  header.AnzWerte = 96;
  header.PosNeu = 40;
  header.BytesProWert = 12;
  std::string bytes(64 + 96 * 12, '\0');
  testing::KopfSetzen(bytes, header);
  for (int64_t p = 1; p <= 96; ++p) {
    testing::SlotSetzen(bytes, RB_15pRingIndex(p, 96, 40), base + 900 * static_cast<int32_t>(p),
                        900, 1);
  }
  platform::fs::TempFolder dir;
  dir.WriteFile("ring.15p", bytes);
  RecordFile datei;
  datei.Open(dir / "ring.15p", false);

  testing::CountingSeam zaehler;
  for (int32_t k = 1; k <= 96; ++k) {
    zaehler.Reset();
    // The window reaches 1000 s back from the target: only position k lies in it. The
    // halving may end beside it without probing it; callers step from there.
    const int64_t slot = RB_15pSuchePosTm(datei, 48, 96, 40, base + 900 * k + 50, -1000);
    int64_t position = slot - 40;
    if (position <= 0) position += 96;
    EXPECT_LE(std::abs(position - k), 1) << k;
    // Callers read on from the slot found: it never lies after position k, also not for the
    // oldest sample (k = 1).
    EXPECT_LE(position, k) << k;
    EXPECT_LE(zaehler.reads(), 8) << k;
  }
}

}  // namespace
}  // namespace orvo
