/*
 * Tests the G5 measuring-period parse against replies built field by field. The fixture resets the
 * module state, sets 4651 as the current collector's node address and gives the module values
 * sentinels. G5Reply builds a reply with chosen fields, and PreviousRecord gives a record of
 * distinct values, so each check can tell a stored field from a kept one. The tests cover a full
 * reply, rejected replies, empty and missing fields, single-field conversions, the day number, the
 * sign bit of the input states and the remaining power taken from the previous reading.
 */
#include "orvomaster/mbus/measuring_period.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/mbus/state.h"

namespace orvo {
namespace {

// A reply of station 4651 to "GM;G5;": "y4651GM;G5;" then fields 1 to `count` (each "0" unless
// given) and the end text "x". It has count + 3 ';'-fields.
std::string G5Reply(const std::map<int, std::string>& fields, int count = 43) {
  // The node digits must equal AktTolv.KNOTENADR, which SetUp sets to 4651. "y4651GM" and "G5" are
  // the two prefix fields, and "x" is the third extra field.
  std::string reply = "y4651GM;G5;";
  for (int k = 1; k <= count; ++k) {
    auto it = fields.find(k);
    reply += (it == fields.end() ? std::string("0") : it->second) + ";";
  }
  // "x" gets no trailing ';', so it ends the last field. With the default 43 fields the reply has
  // 46.
  return reply + "x";
}

// A record whose every field holds a value no reply below gives, to see what the parse keeps.
QuelmMPTyp PreviousRecord() {
  QuelmMPTyp mp;
  mp.Tm = 1;
  mp.P_Max = 2;
  mp.P_Mom = 3;
  mp.P_Trend = 4;
  mp.P_TrendLZ = 5;
  mp.P_Rest = 6;
  mp.P_KorrPlus = 7;
  mp.P_KorrMinus = 8;
  mp.P_Diff = 9;
  mp.P_EigenErz = 10;
  mp.W_Mom = 11;
  mp.W_EigenErz = 12;
  mp.P_Max_Trafo = 13;
  mp.MPNr = 14;
  mp.TgNr = 15;
  mp.TRest = 0;  // so that P_Rest keeps its value unless a test sets it
  mp.P_LastMP = 17;
  mp.Reihenfolge = "alt";
  mp.P_RestzuRegeln = 18;
  mp.P_AlleZugeschaltet = 19;
  mp.P_AlleAbgeschaltet = 20;
  mp.P_Reserve = 21;
  mp.AusgStatusAlle = 22;
  mp.EingStatusAlle = 23;
  mp.QuelmStatus = 24;
  mp.RestZuRegelnEingeschalteteGM = 25;
  mp.P_Zugeschaltet = 26;
  mp.St_b = 27.5;
  mp.St_r = 28.5;
  mp.St_b_NextMP = 29.5;
  mp.St_r_NextMP = 30.5;
  return mp;
}

class MeasuringPeriodTest : public testing::Test {
 protected:
  // 31.5, 32.5 and 33 are values no reply below gives, so a test can see whether the parse wrote
  // P_Sicherheit, P_SicherheitMom or GM_Status20mA.
  void SetUp() override {
    ResetMBusState();
    ResetFoundationState();
    AktTolv = TolvTyp{};
    AktTolv.KNOTENADR = "4651";
    P_Sicherheit = 31.5;
    P_SicherheitMom = 32.5;
    GM_Status20mA = 33;
  }
  // AktTolv is cleared so that the node address set here does not carry over to other tests.
  void TearDown() override {
    ResetMBusState();
    ResetFoundationState();
    AktTolv = TolvTyp{};
  }
};

TEST_F(MeasuringPeriodTest, FullReplyFillsRecordAndModuleValuesFieldByField) {
  // The fields mix formats so each target type shows how it converts. Field 2 is text, field 20
  // uses a decimal comma and field 38 a thousands point. Fields 1, 3 and 14 are whole numbers.
  const std::string reply = G5Reply({
      {1, "1000000"}, {2, "abc"},      {3, "5"},    {4, "6.6"},   {5, "0"},   {6, "-7"},
      {7, "8"},       {8, "9"},        {9, "800"},  {10, "100"},  {11, "12"}, {12, "300"},
      {13, "120"},    {14, "500"},     {16, "16"},  {17, "17.5"}, {19, "19"}, {20, "20,25"},
      {21, "-21"},    {28, "28"},      {30, "30"},  {33, "0,5"},  {34, "34"}, {35, "12.5"},
      {36, "36"},     {38, "1.234,5"}, {39, "2,5"}, {42, "42.5"},
  });
  // Kept to check afterwards that the parse works on its own copy and leaves the caller's reply as
  // it was.
  const std::string copy = reply;
  QuelmMPTyp mp = PreviousRecord();
  mp.P_Max = 400;
  mp.W_Mom = 50;
  // P_Max 400, W_Mom 50 and TRest 450 are the previous reading. P_Rest is computed from them
  // before fields 9, 10 and 12 overwrite them with 800, 100 and 300.
  mp.TRest = 450;

  ASSERT_EQ(Quelm_G5_MessperiodeZerlegen(reply, mp), 0);
  EXPECT_EQ(reply, copy);

  EXPECT_EQ(mp.Tm, 1000000 + 315532800);
  EXPECT_EQ(mp.TgNr, 3663);
  EXPECT_EQ(mp.Reihenfolge, "abc");
  EXPECT_EQ(mp.EingStatusAlle, 5);
  EXPECT_EQ(mp.AusgStatusAlle, 7);  // value: 6.6 rounded
  // Field 5 is 0, so the flag is 0, the sign bit of EingStatusAlle stays clear and the value stays
  // 5.
  EXPECT_EQ(G5StatusFlag, 0);
  EXPECT_EQ(mp.P_Trend, -7);
  EXPECT_EQ(mp.MPNr, 8);
  EXPECT_EQ(mp.P_Diff, 9);
  EXPECT_EQ(mp.P_Max, 800);
  EXPECT_EQ(mp.W_Mom, 100);
  EXPECT_EQ(mp.P_RestzuRegeln, 12);
  EXPECT_EQ(mp.TRest, 300);
  EXPECT_EQ(mp.P_EigenErz, 120);
  // 380 is field 14's 500 less field 13's 120. The single-field case 500.5 with field 13 at 0
  // gives 500.
  EXPECT_EQ(mp.P_Mom, 380);
  EXPECT_EQ(mp.P_Rest, 400);  // (400 / 4 - 50) * 3600 / 450: the previous reading's values
  EXPECT_EQ(mp.P_AlleZugeschaltet, 16);
  EXPECT_EQ(mp.P_AlleAbgeschaltet, 18);  // 17.5 to even
  EXPECT_EQ(mp.P_TrendLZ, 19);
  EXPECT_DOUBLE_EQ(mp.St_b, 20.25);
  EXPECT_DOUBLE_EQ(mp.St_r, -21);
  EXPECT_EQ(mp.QuelmStatus, 28);
  EXPECT_EQ(mp.RestZuRegelnEingeschalteteGM, 30);
  EXPECT_DOUBLE_EQ(mp.St_b_NextMP, 0.5);
  EXPECT_DOUBLE_EQ(mp.St_r_NextMP, 34);
  EXPECT_EQ(mp.P_LastMP, 50);  // 12.5 times 4
  EXPECT_EQ(mp.P_Zugeschaltet, 36);
  // The point in "1.234,5" is skipped as a thousands separator, and the comma is the decimal
  // separator.
  EXPECT_DOUBLE_EQ(P_Sicherheit, 1234.5);
  EXPECT_DOUBLE_EQ(P_SicherheitMom, 10);  // 2,5 times 4
  EXPECT_EQ(GM_Status20mA, 42);           // 42.5 to even

  // The fields that only the momentary-value read fills keep their values.
  EXPECT_EQ(mp.P_KorrPlus, 7);
  EXPECT_EQ(mp.P_KorrMinus, 8);
  EXPECT_EQ(mp.W_EigenErz, 12);
  EXPECT_EQ(mp.P_Max_Trafo, 13);
  EXPECT_EQ(mp.P_Reserve, 21);
}

TEST_F(MeasuringPeriodTest, RejectedRepliesStoreNothing) {
  struct Case {
    const char* name;
    std::string reply;
    int16_t result;
    const char* error;  // LetzterFehler afterwards
  };
  // Only the node digits differ from AktTolv's 4651. The result is -2, and LetzterFehler keeps
  // "vorher".
  std::string otherStation = G5Reply({});
  otherStation.replace(0, 5, "y4650");
  std::string upperStart = G5Reply({});
  // The start text must be a lower-case 'y'. 'Y' is rejected like another station.
  upperStart[0] = 'Y';
  std::string lowerCommand = G5Reply({});
  // With the command in lower case no "G5;" is found, which gives -3.
  lowerCommand.replace(5, 6, "gm;g5;");
  const Case cases[] = {
      {"31 fields", G5Reply({}, 28), -1, "Zu wenige Felder in der msg. Ist = 1  Soll = 32"},
      {"3 fields", "y4651GM;G5;x", -1, "Zu wenige Felder in der msg. Ist = 1  Soll = 32"},
      {"another station", otherStation, -2, "vorher"},
      {"upper-case start text", upperStart, -2, "vorher"},
      {"command in lower case", lowerCommand, -3, "Kein G5 Befehl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before each call. "vorher" shows that -2 leaves LetzterFehler alone, and flag 7 shows
    // that no flag is stored.
    LetzterFehler = "vorher";
    G5StatusFlag = 7;
    QuelmMPTyp mp = PreviousRecord();
    mp.TRest = 450;
    EXPECT_EQ(Quelm_G5_MessperiodeZerlegen(c.reply, mp), c.result);
    EXPECT_EQ(LetzterFehler, c.error);
    // The record comparison covers every field, so a partial store on rejection would fail here.
    QuelmMPTyp expected = PreviousRecord();
    expected.TRest = 450;
    EXPECT_TRUE(mp == expected);
    EXPECT_EQ(G5StatusFlag, 7);
    EXPECT_DOUBLE_EQ(P_Sicherheit, 31.5);
    EXPECT_DOUBLE_EQ(P_SicherheitMom, 32.5);
    EXPECT_EQ(GM_Status20mA, 33);
  }
}

TEST_F(MeasuringPeriodTest, EmptyAndMissingFieldsKeepConvertedTargetsAndZeroValues) {
  // 32 fields: the field text ends with field 30 ("x"); 19, 20 and 16, 17 are left empty.
  const std::string reply = G5Reply({{16, ""}, {17, ""}, {19, ""}, {20, ""}}, 29);
  QuelmMPTyp mp = PreviousRecord();
  // 32 fields is exactly the minimum, so this reply is still accepted.
  ASSERT_EQ(Quelm_G5_MessperiodeZerlegen(reply, mp), 0);

  // Read as integer, real or byte: unchanged.
  EXPECT_EQ(mp.P_TrendLZ, 5);
  EXPECT_DOUBLE_EQ(mp.St_b, 27.5);
  EXPECT_EQ(mp.RestZuRegelnEingeschalteteGM, 25);
  EXPECT_DOUBLE_EQ(mp.St_b_NextMP, 29.5);
  EXPECT_DOUBLE_EQ(mp.St_r_NextMP, 30.5);
  EXPECT_EQ(mp.P_Zugeschaltet, 26);
  EXPECT_DOUBLE_EQ(P_SicherheitMom, 32.5);
  // Read as value or number text: 0.
  EXPECT_EQ(mp.P_AlleZugeschaltet, 0);
  EXPECT_EQ(mp.P_AlleAbgeschaltet, 0);
  EXPECT_EQ(mp.P_LastMP, 0);
  EXPECT_DOUBLE_EQ(P_Sicherheit, 0);
  EXPECT_EQ(GM_Status20mA, 0);
  // Fields that are there are still stored.
  EXPECT_EQ(mp.QuelmStatus, 0);
  EXPECT_EQ(mp.Reihenfolge, "0");
}

TEST_F(MeasuringPeriodTest, SingleFieldConversions) {
  struct Case {
    const char* name;
    int field;
    std::string text;
    int32_t QuelmMPTyp::*target;  // nullptr: check the module values instead
    int32_t expected;
    double expectedSicherheitMom;
  };
  // For Tm, 0 stays 0 with no offset added, and 86400 gets 315532800 added. 2.5 rounds to even 2
  // before the offset. "abc" reads as 0. 2000000000 plus the offset passes the Long range, so Tm
  // keeps 1. Integer fields stop at a comma but read a point as a thousands separator, so 2.5
  // gives 25. Field 35's "12,5" reads 12, times 4 is 48. Field 39's "2.5" reads 25, times 4 is
  // 100. Field 14's 500.5 rounds to even 500.
  const Case cases[] = {
      {"station time 0 is Tm 0", 1, "0", &QuelmMPTyp::Tm, 0, 0},
      {"station time", 1, "86400", &QuelmMPTyp::Tm, 315619200, 0},
      {"station time rounded to even", 1, "2.5", &QuelmMPTyp::Tm, 315532802, 0},
      {"station time without a number", 1, "abc", &QuelmMPTyp::Tm, 0, 0},
      {"station time past the Tm range", 1, "2000000000", &QuelmMPTyp::Tm, 1, 0},
      {"integer with a decimal comma", 6, "2,5", &QuelmMPTyp::P_Trend, 2, 0},
      {"integer with a decimal point", 6, "2.5", &QuelmMPTyp::P_Trend, 25, 0},
      {"integer out of range", 6, "3000000000", &QuelmMPTyp::P_Trend, 4, 0},
      {"value stops at the comma", 4, "12,9", &QuelmMPTyp::AusgStatusAlle, 12, 0},
      {"value out of range", 4, "3000000000", &QuelmMPTyp::AusgStatusAlle, 22, 0},
      {"last period read to the comma", 35, "12,5", &QuelmMPTyp::P_LastMP, 48, 0},
      {"momentary power in floating point", 14, "500.5", &QuelmMPTyp::P_Mom, 500, 0},
      {"safety power with a decimal point", 39, "2.5", nullptr, 0, 100},
      {"safety power not a number", 39, "x", nullptr, 0, 32.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture runs SetUp once per test, so each case calls it again to start from the sentinel
    // module values.
    SetUp();
    QuelmMPTyp mp = PreviousRecord();
    ASSERT_EQ(Quelm_G5_MessperiodeZerlegen(G5Reply({{c.field, c.text}}), mp), 0);
    if (c.target != nullptr) {
      EXPECT_EQ(mp.*c.target, c.expected);
    } else {
      EXPECT_DOUBLE_EQ(P_SicherheitMom, c.expectedSicherheitMom);
    }
  }
}

TEST_F(MeasuringPeriodTest, DayNumberFollowsTheStoredTm) {
  QuelmMPTyp mp = PreviousRecord();
  ASSERT_EQ(Quelm_G5_MessperiodeZerlegen(G5Reply({{1, "0"}}), mp), 0);
  EXPECT_EQ(mp.TgNr, 0);  // (0 - 1) \ 86400 truncates toward zero

  // mp still holds the Tm of the call above; this reply replaces it with 315619200.
  ASSERT_EQ(Quelm_G5_MessperiodeZerlegen(G5Reply({{1, "86400"}}), mp), 0);
  EXPECT_EQ(mp.TgNr, 3652);  // midnight counts to the day before: 01.01.1980 is day 3652

  // A station time that does not convert keeps Tm, and the day number follows the kept Tm.
  ASSERT_EQ(Quelm_G5_MessperiodeZerlegen(G5Reply({{1, "2000000000"}}), mp), 0);
  EXPECT_EQ(mp.Tm, 315619200);
  EXPECT_EQ(mp.TgNr, 3652);
}

TEST_F(MeasuringPeriodTest, SignBitOfInputStatesFollowsFieldFive) {
  struct Case {
    const char* name;
    uint8_t flagBefore;
    std::string field3;
    std::string field5;
    uint8_t flag;
    int32_t eingStatusAlle;
  };
  // Only flag 1 sets bit 31 of EingStatusAlle: 5 becomes INT32_MIN + 5. Flags 0 and 255 clear the
  // bit: −5 (FFFFFFFB) becomes 7FFFFFFB, that is 2147483643. A field 5 that is no byte keeps the
  // previous flag, and the bit follows that kept flag. An empty field 3 keeps the 23 from
  // PreviousRecord, and field 5's value of 1 still sets the bit.
  const Case cases[] = {
      {"1 sets it", 0, "5", "1", 1, INT32_MIN + 5},
      {"0 clears it", 1, "-5", "0", 0, 2147483643},
      {"255 clears it", 1, "-5", "255", 255, 2147483643},
      {"not a number keeps flag 1", 1, "5", "x", 1, INT32_MIN + 5},
      {"not a number keeps flag 0", 0, "-5", "x", 0, 2147483643},
      {"out of range keeps the flag", 1, "5", "256", 1, INT32_MIN + 5},
      {"unreadable states keep theirs", 0, "", "1", 1, INT32_MIN + 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G5StatusFlag = c.flagBefore;
    QuelmMPTyp mp = PreviousRecord();
    ASSERT_EQ(Quelm_G5_MessperiodeZerlegen(G5Reply({{3, c.field3}, {5, c.field5}}), mp), 0);
    EXPECT_EQ(G5StatusFlag, c.flag);
    EXPECT_EQ(mp.EingStatusAlle, c.eingStatusAlle);
  }
}

TEST_F(MeasuringPeriodTest, RemainingPowerComesFromThePreviousReading) {
  struct Case {
    const char* name;
    int32_t pMax, wMom, tRest;
    int32_t expected;
  };
  // P_Rest is (P_Max / 4 − W_Mom) × 3600 / TRest, rounded half to even. For the second case, 4 / 4
  // − 0 = 1, times 3600 / 7200 = 0.5, which rounds to 0. With TRest 0, P_Rest keeps 6. In the last
  // case 2000000000 × 3600 / 1 passes the Long range, so P_Rest also keeps 6.
  const Case cases[] = {
      {"previous values", 400, 50, 450, 400},
      {"rounded to even", 4, 0, 7200, 0},  // 0.5
      {"no time left: unchanged", 400, 50, 0, 6},
      {"past the Long range: unchanged", 0, -2000000000, 1, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuelmMPTyp mp = PreviousRecord();
    mp.P_Max = c.pMax;
    mp.W_Mom = c.wMom;
    mp.TRest = c.tRest;
    // Fields 9, 10 and 12 bring a new P_Max, W_Mom and TRest. A P_Rest computed from them instead
    // of from the case's values would show here.
    ASSERT_EQ(Quelm_G5_MessperiodeZerlegen(G5Reply({{9, "9999"}, {10, "1"}, {12, "1"}}), mp), 0);
    EXPECT_EQ(mp.P_Rest, c.expected);
  }
}

}  // namespace
}  // namespace orvo
