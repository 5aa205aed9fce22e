/*
 * Tests the three halves of the Tolv frame code: building a request frame from a command and a
 * node number, the byte-sum checksum cut to a fixed count of digits, and checking and splitting an
 * answer frame into the command's fields. The answer cases run under Mandant "109" so that
 * installation 109 counts as the program's own, and foundation state is reset after each. A
 * refused answer is expected to leave Anlage, Funktion, Datei, Nummer and Pruefsumme at -1, Knoten
 * at 0 and Daten empty.
 */
#include "orvomaster/devices/tolv_frame.h"

#include <gtest/gtest.h>

#include <string>

#include "orvomaster/foundation/state.h"

namespace orvo {
namespace {

// Fixes the frame marks to "y" and "x", the marks the answer parser and the link reader look for.
TolvBefehlTyp Request(int32_t anlage, int16_t funktion, int16_t datei, int32_t nummer,
                      std::string daten) {
  TolvBefehlTyp befehl;
  befehl.Start = "y";
  befehl.Ende = "x";
  befehl.Anlage = anlage;
  befehl.Funktion = funktion;
  befehl.Datei = datei;
  befehl.Nummer = nummer;
  befehl.Daten = std::move(daten);
  return befehl;
}

TEST(Tolv_FrameBauen, WritesTheFieldsWithLeadingZerosAndTheDataChecksum) {
  // In the first case the frame reads y, Anlage 0005, node 0012, function 08, file 00, checksum
  // 048 (the byte code 48 of "0"), number 000000001, data "0", x. Empty data gives a "000"
  // checksum, and the last case shows 12345 and 1234567890 written unpadded and unclipped, with 49
  // + 55 = 104 as the sum of "17".
  struct Case {
    TolvBefehlTyp befehl;
    int32_t knoten;
    std::string frame;
    int16_t pruefsumme;
  } cases[] = {
      {Request(5, 8, 0, 1, "0"), 12, "y0005001208000480000000010x", 48},
      {Request(5, 8, 0, 1, ""), 12, "y000500120800000000000001x", 0},
      // The node comes from the collector; wider values are written in full.
      {Request(12345, 9, 1, 1234567890, "17"), 7, "y1234500070901104123456789017x", 104},
  };
  for (auto& c : cases) {
    EXPECT_EQ(Tolv_FrameBauen(c.befehl, c.knoten), c.frame);
    // Building the frame also stores the data checksum in the command.
    EXPECT_EQ(c.befehl.Pruefsumme, c.pruefsumme) << c.frame;
  }
}

// The sum of five 0xE4 bytes is 5 x 228 = 1140; three digits keep its last three, "140", and five
// digits pad it to "01140". An empty text gives "0", not "000".
TEST(Tolv_CRCBerechnen, SumsTheByteCodesToNDigits) {
  EXPECT_EQ(Tolv_CRCBerechnen("0", 3), "048");
  EXPECT_EQ(Tolv_CRCBerechnen("", 3), "0");
  // 0xE4 is counted as 228, not as a negative char.
  EXPECT_EQ(Tolv_CRCBerechnen("\xE4\xE4\xE4\xE4\xE4", 3), "140");
  EXPECT_EQ(Tolv_CRCBerechnen("\xE4\xE4\xE4\xE4\xE4", 5), "01140");
  int32_t n = 0;
  // Function 1 gives the three-digit data sum and sets the digit count to 3; function 2 gives "0"
  // even with a count of 5 passed in.
  EXPECT_EQ(Tolv_CRCBerechnenText(1, "0", n), "048");
  EXPECT_EQ(n, 3);
  n = 5;
  EXPECT_EQ(Tolv_CRCBerechnenText(2, "0", n), "0");
}

// An answer frame as the logger sends it: the header checksum covers the data.
std::string Answer(const std::string& anlage, int funktion, const std::string& daten,
                   std::string pruefsumme = "") {
  if (pruefsumme.empty()) pruefsumme = Tolv_CRCBerechnen(daten, 3);
  // Pads the "0" that empty data yields, so the header checksum keeps its three digits.
  if (pruefsumme.size() < 3) pruefsumme.insert(0, 3 - pruefsumme.size(), '0');
  char head[16];
  // The header repeats the request layout: the installation text as given, node 0012, a two-digit
  // function and file 00.
  std::snprintf(head, sizeof head, "%s0012%02d00", anlage.c_str(), funktion);
  return "y" + std::string(head) + pruefsumme + "000000001" + daten + "x";
}

// A stored record closed by its 5-digit checksum and one more character.
std::string Record(const std::string& values, bool good_sum) {
  std::string sum = Tolv_CRCBerechnen(values, 5);
  // Bumps the last digit, wrapping 9 to 0, so the bad sum is still five digits.
  if (!good_sum) sum[4] = sum[4] == '9' ? '0' : static_cast<char>(sum[4] + 1);
  return values + sum + " ";
}

class TolvAntwortZerlegen : public ::testing::Test {
 protected:
  // Makes installation 0109 this program's own Mandant for the refusal cases.
  void SetUp() override { MandantNr = "109"; }
  void TearDown() override { ResetFoundationState(); }
};

TEST_F(TolvAntwortZerlegen, AcceptsOrRefusesByFunction) {
  const std::string record =
      "0123456789"
      "0000100002";
  // The cases pin the checks: junk around the frame is skipped, a wrong header sum refuses
  // function 8, function 9 checks only the record's own sum, function 11 takes any data and sum
  // even for installation 109, a non-digit installation refuses, and a frame with no closing "x",
  // with its marks reversed, or too short is refused.
  struct Case {
    std::string text;
    bool accepted;
  } cases[] = {
      {Answer("0005", 8, "V2.05;4711;0;99"), true},
      {"WWWW" + Answer("0005", 8, "V2.05;4711;0;99") + "WWWW", true},
      {Answer("0005", 8, "V2.05;4711;0;99", "001"), false},
      // The installation of this program's own Mandant is refused.
      {Answer("0109", 8, "V2.05;4711;0;99"), false},
      {Answer("0109", 9, Record(record, true)), true},
      // The record checksum counts, not the header's.
      {Answer("0005", 9, Record(record, true), "999"), true},
      {Answer("0005", 9, Record(record, false)), false},
      {Answer("0109", 11, "anything", "abc"), true},
      {Answer("0005", 8, "0"), true},
      {Answer("00a5", 8, "0"), false},
      {"y000500120800048000000001", false},
      {"x000500120800048000000001y0", false},
      {"y0005x", false},
  };
  for (const auto& c : cases) {
    TolvBefehlTyp antwort;
    EXPECT_EQ(Tolv_AntwortZerlegen(antwort, c.text), c.accepted) << c.text;
    // A refused answer must not leave half-parsed values behind.
    if (!c.accepted) {
      EXPECT_EQ(antwort.Anlage, -1) << c.text;
      EXPECT_EQ(antwort.Knoten, 0);
      EXPECT_EQ(antwort.Funktion, -1);
      EXPECT_EQ(antwort.Datei, -1);
      EXPECT_EQ(antwort.Nummer, -1);
      EXPECT_EQ(antwort.Pruefsumme, -1);
      EXPECT_EQ(antwort.Daten, "");
    }
  }
}

TEST_F(TolvAntwortZerlegen, FillsTheFields) {
  TolvBefehlTyp antwort;
  ASSERT_TRUE(Tolv_AntwortZerlegen(antwort, Answer("0005", 8, "V2.05;4711;0;99")));
  EXPECT_EQ(antwort.Anlage, 5);
  // The node comes from the "0012" the Answer helper writes into the header.
  EXPECT_EQ(antwort.Knoten, 12);
  EXPECT_EQ(antwort.Funktion, 8);
  EXPECT_EQ(antwort.Datei, 0);
  EXPECT_EQ(antwort.Nummer, 1);
  EXPECT_EQ(antwort.Daten, "V2.05;4711;0;99");
  // The header checksum of an answer is the byte sum of its data.
  EXPECT_EQ(std::to_string(antwort.Pruefsumme), Tolv_CRCBerechnen("V2.05;4711;0;99", 3));
}

TEST_F(TolvAntwortZerlegen, FunctionTwoGivesATimeText) {
  TolvBefehlTyp antwort;
  // For function 2 Daten is the eight characters after the first data character, "12.03.26" here,
  // and the "zzz" sum is not checked.
  ASSERT_TRUE(Tolv_AntwortZerlegen(antwort, Answer("0005", 2, "a12.03.26bcd", "zzz")));
  EXPECT_EQ(antwort.Daten, "12.03.26");
  ASSERT_TRUE(Tolv_AntwortZerlegen(antwort, Answer("0005", 2, "0", "zzz")));
  // A non-numeric header sum reads as 0, and one-character data does not come back unchanged.
  EXPECT_EQ(antwort.Pruefsumme, 0);
  EXPECT_NE(antwort.Daten, "0");
}

}  // namespace
}  // namespace orvo
