// The secondary search where three or more meters share a number: every meter that some
// selection singles out is listed whatever way each slave compares a selection, and the walk's
// cost follows the meters to tell apart, not the F digits of the values it tries.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <random>

#include "mbuscontrol/engine/testing/simulated_search.h"

namespace mbus {
namespace {

using peers::SelectionCompare;
using testing::Head;
using testing::Heads;
using testing::LineMeter;
using testing::LineSearchResult;
using testing::Lost;
using testing::NamedBy;
using testing::SearchLine;
using testing::Sorted;
using testing::kACW;
using testing::kBytes;
using testing::kDigits;
using testing::kEFE;
using testing::kELS;
using testing::kKAM;
using testing::kLGB;
using testing::kSEN;
using testing::kWord;

// Test telegrams (CI 72h) whose length fields have bits that none of the others has: answers of
// two or more meters at once, OR-ed on the line, never make a valid frame.
const char* const kTelegrams[] = {"tecson",
                                  "oms_frame2",
                                  "amt_calec_mb",
                                  "els_falcon",
                                  "itron_cf_echo_2",
                                  "elv_temp_humid",
                                  "itron_cyble_m-bus_v1.4_cold_water",
                                  "svm_f22_telegram1",
                                  "ELS_Elster-F96-Plus",
                                  "SEN_Pollustat",
                                  "siemens_rvd235",
                                  "EFE_Engelmann-Elster-SensoStar-2"};

// A selection of the number, manufacturer word, version and medium (FFFFh and FFh: wildcards).
struct Selection {
  uint32_t ident;
  uint32_t manufacturer;
  int32_t version;
  int32_t medium;
};

// Whether a byte of a selection fits a slave's own byte digit by digit (an F digit: wildcard).
bool DigitsFit(int32_t asked, int32_t own) {
  const bool high = (asked & 0xF0) == 0xF0 || (asked & 0xF0) == (own & 0xF0);
  const bool low = (asked & 0x0F) == 0x0F || (asked & 0x0F) == (own & 0x0F);
  return high && low;
}

bool ByteFits(int32_t asked, int32_t own) { return asked == 0xFF || asked == own; }

// Whether meter m answers the selection, as the test line compares it.
bool Answers(const LineMeter& m, const Selection& s) {
  if (s.ident != m.ident) return false;
  const auto high = [](uint32_t word) { return static_cast<int32_t>(word >> 8 & 0xFF); };
  const auto low = [](uint32_t word) { return static_cast<int32_t>(word & 0xFF); };
  switch (m.compare) {
    case SelectionCompare::kDigits:
      return DigitsFit(high(s.manufacturer), high(m.manufacturer)) &&
             DigitsFit(low(s.manufacturer), low(m.manufacturer)) &&
             DigitsFit(s.version, m.version) && DigitsFit(s.medium, m.medium);
    case SelectionCompare::kManufacturerWord:
      return (s.manufacturer == 0xFFFF || s.manufacturer == m.manufacturer) &&
             ByteFits(s.version, m.version) && ByteFits(s.medium, m.medium);
    default:
      return ByteFits(high(s.manufacturer), high(m.manufacturer)) &&
             ByteFits(low(s.manufacturer), low(m.manufacturer)) &&
             ByteFits(s.version, m.version) && ByteFits(s.medium, m.medium);
  }
}

// The values of a byte that a selection hearing a meter may hold there.
std::vector<int32_t> Values(int32_t own, bool digits) {
  if (!digits) return {own, 0xFF};
  return {own, own | 0x0F, own | 0xF0, 0xFF};
}

// Whether some selection is answered by meter i alone: every selection that hears it is tried.
bool SingledOut(const std::vector<LineMeter>& meters, size_t i) {
  const LineMeter& m = meters[i];
  const bool digits = m.compare == SelectionCompare::kDigits;
  std::vector<uint32_t> words = {m.manufacturer, 0xFFFF};
  if (m.compare != SelectionCompare::kManufacturerWord) {
    words.clear();
    for (int32_t h : Values(static_cast<int32_t>(m.manufacturer >> 8), digits)) {
      for (int32_t l : Values(static_cast<int32_t>(m.manufacturer & 0xFF), digits)) {
        words.push_back(static_cast<uint32_t>(h << 8 | l));
      }
    }
  }
  for (uint32_t word : words) {
    for (int32_t version : Values(m.version, digits)) {
      for (int32_t medium : Values(m.medium, digits)) {
        const Selection s{m.ident, word, version, medium};
        bool alone = true;
        for (size_t j = 0; j < meters.size() && alone; ++j) alone = j == i || !Answers(meters[j], s);
        if (alone) return true;
      }
    }
  }
  return false;
}

bool HoldsF(int32_t byte) { return (byte & 0x0F) == 0x0F || (byte & 0xF0) == 0xF0; }

// The meters of m's number besides m that answer a selection at it.
int OthersHearing(const std::vector<LineMeter>& meters, const LineMeter& m, const Selection& s) {
  int count = 0;
  for (const LineMeter& o : meters) {
    count += &o != &m && Answers(o, s) ? 1 : 0;
  }
  return count;
}

// Whether the search may leave meter m unheard: a meter that compares the manufacturer as one
// word and shares number, version and medium with two or more others; a meter whose version or
// medium is FFh or holds an F digit, beside two or more others of its number.
bool MayStayUnheard(const std::vector<LineMeter>& meters, const LineMeter& m) {
  if (m.compare == SelectionCompare::kManufacturerWord &&
      OthersHearing(meters, m, {m.ident, 0xFFFF, m.version, m.medium}) >= 2) {
    return true;
  }
  return (HoldsF(m.version) || HoldsF(m.medium)) &&
         OthersHearing(meters, m, {m.ident, 0xFFFF, 0xFF, 0xFF}) >= 2;
}

// What a search over `meters` did wrong: a meter that a selection singles out and that is not
// listed; a meter neither listed nor named by an error line that the search could have heard.
std::vector<std::string> Faults(const std::vector<LineMeter>& meters, const LineSearchResult& r) {
  std::vector<std::string> faults;
  for (size_t i = 0; i < meters.size(); ++i) {
    const LineMeter& m = meters[i];
    if (std::count(r.meters.begin(), r.meters.end(), Head(m)) == 1) continue;
    if (MayStayUnheard(meters, m)) continue;
    const bool named = std::any_of(r.errors.begin(), r.errors.end(),
                                   [&](const std::string& e) { return NamedBy(e, m); });
    // A meter that takes the manufacturer as one word and shares its number, version and medium
    // with another answers no selection of the walk alone.
    const bool wordTwin =
        m.compare == SelectionCompare::kManufacturerWord &&
        OthersHearing(meters, m, {m.ident, 0xFFFF, m.version, m.medium}) >= 1;
    if (named && (wordTwin || !SingledOut(meters, i))) continue;
    faults.push_back(Head(m) + (named ? " named, but a selection singles it out" : " lost"));
  }
  return faults;
}

// The two lines on which the meters that found two of a number left the third unheard: a meter
// comparing whole bytes beside two comparing digits, and one taking the manufacturer as one
// word beside two comparing whole bytes. Each is heard alone at its own version or medium.
TEST(SharedNumberSearchTest, AThirdMeterOfANumberIsListedWhateverItsWayOfComparing) {
  const std::vector<std::vector<LineMeter>> lines = {
      {{"tecson", 1, 0x23456789, kELS, 0x01, 0x07, kDigits},
       {"LGB_G350", 2, 0x23456789, kEFE, 0x02, 0x04, kDigits},
       {"abb_f95", 3, 0x23456789, kKAM, 0x03, 0x07, kBytes}},
      {{"tecson", 1, 0x12345678, kKAM, 0x01, 0x07, kBytes},
       {"LGB_G350", 2, 0x12345678, kELS, 0x02, 0x07, kBytes},
       {"abb_f95", 3, 0x12345678, kEFE, 0x01, 0x04, kWord}},
  };
  for (const auto& meters : lines) {
    const LineSearchResult r = SearchLine(meters, false);
    std::cout << "three meters of one number: " << r.selections << " selections\n";
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(Sorted(r.meters), Heads(meters));
  }
}

// Up to twelve meters on a line, under two or three numbers of decimal digits, of six makers,
// each comparing by digit, by whole byte or with the manufacturer as one word; their versions
// and media come from `versions` and `media`. No two meters share number, maker, version and
// medium.
std::vector<LineMeter> RandomLine(std::mt19937& random, const std::vector<int32_t>& versions,
                                  const std::vector<int32_t>& media) {
  const uint32_t makers[] = {kKAM, kELS, kEFE, kLGB, kSEN, kACW};
  const uint32_t numbers[] = {0x12345678, 0x12345671, 0x90345678};
  const SelectionCompare kinds[] = {kDigits, kBytes, kWord};
  const size_t count = 2 + random() % 11;
  const size_t numberCount = 2 + random() % 2;
  std::vector<LineMeter> meters;
  while (meters.size() < count) {
    const size_t i = meters.size();
    const LineMeter m{kTelegrams[i],
                      static_cast<unsigned char>(i + 1),
                      numbers[random() % numberCount],
                      makers[random() % 6],
                      versions[random() % versions.size()],
                      media[random() % media.size()],
                      kinds[random() % 3]};
    const bool twin = std::any_of(meters.begin(), meters.end(), [&](const LineMeter& o) {
      return o.ident == m.ident && o.manufacturer == m.manufacturer && o.version == m.version &&
             o.medium == m.medium;
    });
    if (!twin) meters.push_back(m);
  }
  return meters;
}

// Seeded lines mixing the three kinds of slave. With versions and media without F digits every
// meter is listed, but for meters that differ only in a maker compared as one word, which are
// named by an error line (or, beside two or more others, may stay unheard). With F digits in
// them a meter that some selection singles out is listed unless it is one of the cases the
// search cannot hear: no meter is lost otherwise, and none is only named that a selection hears
// alone.
TEST(SharedNumberSearchTest, RandomLinesOfEveryKindOfSlaveListWhatASelectionSinglesOut) {
  const struct {
    const char* was;
    std::vector<int32_t> versions;
    std::vector<int32_t> media;
  } families[] = {
      {"values without F digits", {0x01, 0x02, 0x05, 0x10, 0x11, 0x40, 0x41}, {0x03, 0x04, 0x07, 0x0D}},
      {"values with F digits",
       {0x01, 0x02, 0x05, 0x0F, 0x10, 0x1F, 0x2F, 0xF1},
       {0x03, 0x04, 0x07, 0x0F, 0xF3, 0xF4}},
  };
  for (const auto& family : families) {
    std::mt19937 random(75);
    size_t most = 0;
    for (int line = 0; line < 200; ++line) {
      const std::vector<LineMeter> meters = RandomLine(random, family.versions, family.media);
      SCOPED_TRACE(std::string(family.was) + ", line " + std::to_string(line));
      const LineSearchResult r = SearchLine(meters, false);
      ASSERT_TRUE(r.ended);
      EXPECT_TRUE(Faults(meters, r).empty())
          << ::testing::PrintToString(Faults(meters, r)) << " listed "
          << ::testing::PrintToString(r.meters) << " errors " << ::testing::PrintToString(r.errors);
      most = std::max(most, r.selections);
    }
    std::cout << family.was << ": at most " << most << " selections\n";
  }
}

// Two pairs of digit-comparing meters: one under a number, told apart by their versions, and
// one no selection tells apart, whose second meter has an F digit in its number. Every value
// with an F digit of the pair's version, medium and manufacturer hears both again; the walk
// does not go below those again and again, and names the pair's hidden meter once.
TEST(SharedNumberSearchTest, FDigitsInTheValuesTriedCostNoWalkOfTheirOwn) {
  const std::vector<LineMeter> meters = {
      {"tecson", 1, 0x11111111, kEFE, 0x7B, 0x0C, kDigits},
      {"LGB_G350", 2, 0x11111111, kEFE, 0xE0, 0x02, kDigits},
      {"abb_f95", 3, 0x2222221F, kEFE, 0x05, 0x03, kDigits},
      {"ELS_Elster-F96-Plus", 4, 0x22222211, kEFE, 0x05, 0x03, kDigits},
  };
  const LineSearchResult r = SearchLine(meters, false);
  std::cout << "two pairs, one with an F digit in its number: " << r.selections
            << " selections, " << r.errors.size() << " error lines\n";
  ASSERT_TRUE(r.ended);
  EXPECT_LE(r.selections, 2000u);
  EXPECT_EQ(Sorted(r.meters),
            Sorted({Head(meters[0]), Head(meters[1]), Head(meters[3])}));
  const auto naming = std::count_if(r.errors.begin(), r.errors.end(),
                                    [&](const std::string& e) { return NamedBy(e, meters[2]); });
  EXPECT_GE(naming, 1);
  EXPECT_LE(naming, 2);
  EXPECT_TRUE(Lost(meters, r).empty());
}

// Meters whose numbers all differ collide at no whole number: the search pays nothing for the
// walk of whole values, on either kind of line.
TEST(SharedNumberSearchTest, NumbersThatAllDifferCostOnlyTheirDigits) {
  const std::vector<LineMeter> meters = {
      {"tecson", 1, 0x12345671, kEFE, 0x01, 0x04},
      {"LGB_G350", 2, 0x12345672, kEFE, 0x0F, 0x03},
      {"abb_f95", 3, 0x12345673, kLGB, 0xF0, 0x07},
      {"ELS_Elster-F96-Plus", 4, 0x12340000, kSEN, 0x40, 0x07},
      {"SEN_Pollustat", 5, 0x22345678, kACW, 0x40, 0x04},
  };
  for (bool wholeBytes : {false, true}) {
    const LineSearchResult r = SearchLine(meters, wholeBytes);
    std::cout << (wholeBytes ? "whole-byte" : "digit") << " slaves of five numbers: "
              << r.selections << " selections\n";
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(Sorted(r.meters), Heads(meters));
    EXPECT_LE(r.selections, 80u);  // the count before the walk of whole values
  }
}

}  // namespace
}  // namespace mbus
