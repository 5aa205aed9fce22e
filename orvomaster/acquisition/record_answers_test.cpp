/*
 * Exercises RecordAnswers, the judge that decides whether one raw record line asked for a position
 * may be taken. Logger() and Station() build collector records that name the columns for position,
 * time and values, and Line() and Reply() build matching semicolon-separated lines for them. The
 * tests cover four rules in turn. Every value must be present and a number in range. A logger time
 * must lie one interval after the position before, and a doubted answer is taken when asking again
 * repeats it. Values are read from the fields the store writes, stopping before a trailing check
 * field. A position is given up after three refusals. Each case builds a fresh judge, since a
 * judge keeps the last position taken and its refusal count.
 */
#include "orvomaster/acquisition/record_answers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvo {
namespace {

using V = AnswerVerdict;

// The ordering cases give every later time as kT4 plus multiples of 900 seconds, the quarter hour
// expected between neighbouring positions.
constexpr Tm kT4 = 1719835200;  // the record at position 4

// A logger of three inputs whose lines hold the position in field 1, the Tm in field 3 and
// the values from field 4 (the readout's record line).
TolvTyp Logger() {
  TolvTyp record;
  record.iername = "T1";
  record.AnzEing = 3;
  // A ring of 24 positions, so position 1 follows position 24 in the wrap-around case.
  record.AnzPeak = 24;
  // Columns count from 0 with the logger name in column 0: for Line(5, ...) column 1 holds 5,
  // column 2 the word date, column 3 the time and columns 4 to 6 the three inputs.
  record.HS_Datei[0].HS_SpalteSpPlatzNr = 1;
  record.HS_Datei[0].HS_SpalteTm = 3;
  record.HS_Datei[0].HS_SpalteStartEing = 4;
  return record;
}

std::string Line(int32_t position, const std::string& tm, const std::vector<std::string>& values) {
  // Line(5, "1719835200", {"1", "-2", "3"}) gives "T1;5;date;1719835200;1;-2;3;", each field
  // closed by a semicolon.
  std::string line = "T1;" + std::to_string(position) + ";date;" + tm + ";";
  for (const std::string& value : values) line += value + ";";
  return line;
}

std::string Line(int32_t position, Tm tm) {
  // Three valid values fill every input, so only the time can make such a line misplaced.
  return Line(position, std::to_string(tm), {"1", "2", "3"});
}

TEST(RecordAnswersTest, AnAnswerIsCompleteWithEveryValueANumberInRange) {
  struct Case {
    const char* name;
    std::string tm;
    std::vector<std::string> values;
    // Whether values must fit the Long range as counters do; the two cases for 2147483648 differ
    // only in this switch, refused with it and taken without it.
    bool long_values;
    // Whether numbers may be written with a point between thousands and a comma before decimals,
    // as "1.234,5"; a word such as "zwei" stays refused.
    bool written_numbers;
    V verdict;
    std::string reason;
  };
  const Case cases[] = {
      {"every value", "1719835200", {"1", "-2", "3"}, true, false, V::kFits, ""},
      {"two of three values",
       "1719835200",
       {"1", "2"},
       true,
       false,
       V::kIncomplete,
       "Satz unvollständig auf Pos 5 : 2 von 3 Werten"},
      {"an empty value",
       "1719835200",
       {"1", "", "3"},
       true,
       false,
       V::kIncomplete,
       "Satz unvollständig auf Pos 5 : 2 von 3 Werten"},
      {"a value that is no number",
       "1719835200",
       {"1", "abc", "3"},
       true,
       false,
       V::kBadValue,
       "Satz auf Pos 5 : Wert ungültig in Eingang 2 : abc"},
      {"a value with trailing text",
       "1719835200",
       {"1", "7x", "3"},
       true,
       false,
       V::kBadValue,
       "Satz auf Pos 5 : Wert ungültig in Eingang 2 : 7x"},
      {"a value past a Double",
       "1719835200",
       {"1", "1e400", "3"},
       true,
       false,
       V::kBadValue,
       "Satz auf Pos 5 : Wert ungültig in Eingang 2 : 1e400"},
      {"a counter past the Long range",
       "1719835200",
       {"1", "2", "2147483648"},
       true,
       false,
       V::kBadValue,
       "Satz auf Pos 5 : Wert ungültig in Eingang 3 : 2147483648"},
      {"a measured value past the Long range",
       "1719835200",
       {"1", "2", "2147483648.5"},
       false,
       false,
       V::kFits,
       ""},
      {"numbers written in German",
       "1719835200",
       {"1.234,5", "-2,5", "3"},
       true,
       true,
       V::kFits,
       ""},
      {"a written text",
       "1719835200",
       {"1", "zwei", "3"},
       true,
       true,
       V::kBadValue,
       "Satz auf Pos 5 : Wert ungültig in Eingang 2 : zwei"},
      {"a time that is no number",
       "17198x",
       {"1", "2", "3"},
       true,
       false,
       V::kBadValue,
       "Satz auf Pos 5 : Zeit ungültig : 17198x"},
      {"a time past the Long range",
       "99999999999",
       {"1", "2", "3"},
       true,
       false,
       V::kBadValue,
       "Satz auf Pos 5 : Zeit ungültig : 99999999999"},
      {"a slot never written", "0", {"0", "0", "0"}, true, false, V::kUnwritten, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rules start from the logger's own and only the two switches change per case; a new judge
    // per case keeps an earlier case's position out of the time check.
    RecordAnswerRules rules = LoggerAnswerRules(Logger());
    rules.long_values = c.long_values;
    rules.written_numbers = c.written_numbers;
    RecordAnswers answers(rules);
    // The position asked and the one in the line are both 5, and no position was taken before, so
    // no neighbour's time is compared here.
    EXPECT_EQ(answers.Judge(Logger(), 5, Line(5, c.tm, c.values)), c.verdict);
    // Reasons are compared only for verdicts AnswerRefused counts as refused.
    if (AnswerRefused(c.verdict)) {
      EXPECT_EQ(answers.Reason(), c.reason);
    }
  }
}

// The answer for the position behind the last record taken lies one quarter hour after it;
// one that does not (another position's record, a late copy of the last answer) is doubted
// and taken only when asking again brings the same.
TEST(RecordAnswersTest, ATimeIsJudgedAgainstThePositionBefore) {
  struct Answer {
    int32_t position;
    Tm tm;
    V verdict;
  };
  struct Case {
    const char* name;
    std::vector<Answer> answers;
  };
  // In "after a jump", position 9 is not the one after 4, so its time is not compared and it is
  // taken; position 10 then expects 9's time plus 900 and doubts the same time again. A doubted
  // answer is taken on a second identical ask, as in the gap case where kT4 + 7200 comes twice.
  const Case cases[] = {
      {"in order", {{4, kT4, V::kFits}, {5, kT4 + 900, V::kFits}, {6, kT4 + 1800, V::kFits}}},
      {"position 5 answered with the record of 6, then rightly",
       {{4, kT4, V::kFits}, {5, kT4 + 1800, V::kMisplaced}, {5, kT4 + 900, V::kFits}}},
      {"a late copy of the answer before",
       {{4, kT4, V::kFits}, {5, kT4, V::kMisplaced}, {5, kT4 + 900, V::kFits}}},
      {"a gap in the records, confirmed by asking again",
       {{4, kT4, V::kFits},
        {5, kT4 + 7200, V::kMisplaced},
        {5, kT4 + 7200, V::kFits},
        {6, kT4 + 8100, V::kFits}}},
      {"over the end of the ring", {{24, kT4, V::kFits}, {1, kT4 + 900, V::kFits}}},
      {"the same position read again", {{4, kT4, V::kFits}, {4, kT4, V::kFits}}},
      {"after a jump nothing is known between",
       {{4, kT4, V::kFits}, {9, kT4 + 99999, V::kFits}, {10, kT4 + 99999, V::kMisplaced}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TolvTyp record = Logger();
    // Each case starts with a judge that has taken nothing, so its first answer fits.
    RecordAnswers answers(LoggerAnswerRules(record));
    for (const Answer& a : c.answers) {
      SCOPED_TRACE(a.position);
      EXPECT_EQ(answers.Judge(record, a.position, Line(a.position, a.tm)), a.verdict);
    }
  }
  // The reason names what was expected.
  const TolvTyp record = Logger();
  RecordAnswers answers(LoggerAnswerRules(record));
  // Known records position 4 at kT4 as taken without judging a line, so position 5 is expected at
  // kT4 + 900.
  answers.Known(4, kT4);
  // kT4 + 1800 is two intervals on, one more than expected, so the first answer is doubted.
  EXPECT_EQ(answers.Judge(record, 5, Line(5, kT4 + 1800)), V::kMisplaced);
  EXPECT_EQ(answers.Reason(),
            "Satz auf Pos 5 passt nicht zur Pos : Tm = " + std::to_string(kT4 + 1800) +
                " erwartet " + std::to_string(kT4 + 900) + " nach Pos 4");
  // The same record twice is a jump of the device's clock, told as such once.
  EXPECT_FALSE(answers.ConfirmedJump());
  // The same answer asked again is taken, and the judge now reports the confirmed jump with the
  // time it expected.
  EXPECT_EQ(answers.Judge(record, 5, Line(5, kT4 + 1800)), V::kFits);
  EXPECT_TRUE(answers.ConfirmedJump());
  EXPECT_EQ(answers.JumpText(),
            "Zeit des Loggers springt auf Pos 5 : Tm = " + std::to_string(kT4 + 1800) +
                " erwartet " + std::to_string(kT4 + 900) + " nach Pos 4");
  EXPECT_EQ(answers.Judge(record, 6, Line(6, kT4 + 2700)), V::kFits);
  // Position 6 at kT4 + 2700 follows the jumped time by one interval and clears the report, so the
  // jump is told only once.
  EXPECT_FALSE(answers.ConfirmedJump());
  // Without an interval (a station's events) times are not judged.
  RecordAnswerRules events = LoggerAnswerRules(record);
  // An interval of 0 turns the time check off: kT4 + 1 after kT4 is taken instead of being
  // doubted.
  events.interval = 0;
  RecordAnswers station(events);
  station.Known(4, kT4);
  EXPECT_EQ(station.Judge(record, 5, Line(5, kT4 + 1)), V::kFits);
}

// A station whose reply holds the position in field 1, the station time in field 2 and the
// values from field 3, closed by the check field.
TolvTyp Station(const std::string& node, const std::string& version, int32_t values) {
  TolvTyp record;
  // The name begins with Z and every memory file gets the same columns and value count, so the
  // file number chosen in a case changes only how the judge lines up the values.
  record.iername = "Z" + node;
  record.IERTyp = "QuelmV2";
  record.KNOTENADR = node;
  record.SlaveVersion = version;
  for (TolvHSDatei& h : record.HS_Datei) {
    h.HS_SpalteSpPlatzNr = 1;
    h.HS_SpalteTm = 2;
    h.HS_SpalteStartEing = 3;
    h.HS_AnzEing = values;
  }
  return record;
}

// A reply "y<node>;1;100;" with `fields` after the time, then the check field "236x".
std::string Reply(const std::string& node, const std::vector<std::string>& fields) {
  // Field 0 holds y and the node, field 1 position 1 and field 2 the time 100, so the first value
  // sits in field 3 as Station() names it.
  std::string reply = "y" + node + ";1;100;";
  for (const std::string& field : fields) reply += field + ";";
  return reply + "236x";
}

// The judge reads a reply's values from the fields the store takes them from, and with the
// check field last only those before it.
TEST(RecordAnswersTest, TheValuesJudgedAreThoseTheStoreWrites) {
  // File 4 with 69 fields: the store takes the values one field further right and writes
  // input 64 as 0.
  std::vector<std::string> shifted{"A"};
  // Behind the time come "A", the values 1 to 63 and "-" as input 64: 65 fields, and with address,
  // position, time and check field 69 in all.
  for (int k = 1; k <= 64; ++k) shifted.push_back(k == 64 ? "-" : std::to_string(k));
  struct Case {
    const char* name;
    std::string node;
    std::string version;
    int32_t datei;
    int32_t values;
    bool check_field_last;
    std::vector<std::string> fields;
    V verdict;
    int32_t held;
    std::string reason;
  };
  // With file 3 the judge reads "A" as input 1 and refuses it; with file 4 on node 0007 it steps
  // past it as the store does. For node 5001 the same step holds on V1.08 but not on V1.07. The
  // last case keeps the check field among the values, so "236x" becomes input 3.
  const Case cases[] = {
      {"file 4 of 69 fields", "0007", "", 4, 64, false, shifted, V::kFits, 64, ""},
      {"the same with the check field last", "0007", "", 4, 64, true, shifted, V::kFits, 64, ""},
      {"file 3 of 69 fields", "0007", "", 3, 64, false, shifted, V::kBadValue, 64,
       "Satz auf Pos 1 : Wert ungültig in Eingang 1 : A"},
      {"node 5001 on V1.08, file 4",
       "5001",
       "V1.08/V1.08",
       4,
       3,
       true,
       {"A", "1", "2", "3"},
       V::kFits,
       3,
       ""},
      {"node 5001 on V1.07, file 4",
       "5001",
       "V1.07/V1.07",
       4,
       3,
       true,
       {"A", "1", "2", "3"},
       V::kBadValue,
       3,
       "Satz auf Pos 1 : Wert ungültig in Eingang 1 : A"},
      {"two values sent, three named", "0007", "", 0, 3, true, {"5", "6"}, V::kFits, 2, ""},
      {"three values sent, three named", "0007", "", 0, 3, true, {"5", "6", "7"}, V::kFits, 3, ""},
      {"an empty value of those sent",
       "0007",
       "",
       0,
       3,
       true,
       {"5", ""},
       V::kIncomplete,
       2,
       "Satz unvollständig auf Pos 1 : 1 von 2 Werten"},
      {"the check field judged as a value",
       "0007",
       "",
       0,
       3,
       false,
       {"5", "6"},
       V::kBadValue,
       3,
       "Satz auf Pos 1 : Wert ungültig in Eingang 3 : 236x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TolvTyp record = Station(c.node, c.version, c.values);
    // Rules are set by hand here: station time in the time column, no Long range for values, and
    // the check-field switch taken from the case.
    RecordAnswerRules rules;
    rules.datei = c.datei;
    rules.time_kind = RawLineKind::kStationTime;
    rules.values = c.values;
    rules.long_values = false;
    rules.check_field_last = c.check_field_last;
    RecordAnswers answers(rules);
    EXPECT_EQ(answers.Judge(record, 1, Reply(c.node, c.fields)), c.verdict);
    // ValuesHeld counts the values the line carries for the named inputs: two sent of three named
    // gives 2, and FewerValuesHeld is true exactly when that count is below the number named.
    EXPECT_EQ(answers.ValuesHeld(), c.held);
    EXPECT_EQ(answers.FewerValuesHeld(), c.held < c.values);
    if (AnswerRefused(c.verdict)) {
      EXPECT_EQ(answers.Reason(), c.reason);
    }
  }
}

TEST(RecordAnswersTest, APositionIsGivenUpAfterThreeRefusals) {
  const TolvTyp record = Logger();
  RecordAnswers answers(LoggerAnswerRules(record));
  // One value of three makes the first refusal of position 5.
  EXPECT_EQ(answers.Judge(record, 5, Line(5, "1719835200", {"1"})), V::kIncomplete);
  // Refuse counts a refusal found outside the judge, returns the verdict it was given and keeps
  // the text behind "abgewiesen".
  EXPECT_EQ(answers.Refuse(5, V::kBadValue, "Überlauf in Feld 3 : 9999999001"), V::kBadValue);
  EXPECT_EQ(answers.Reason(), "Satz auf Pos 5 abgewiesen : Überlauf in Feld 3 : 9999999001");
  // Two refusals are not yet enough.
  EXPECT_FALSE(answers.GiveUp());
  answers.Refuse(5, V::kBadValue, "Überlauf in Feld 3 : 9999999001");
  // The third refusal of the same position makes it be given up.
  EXPECT_TRUE(answers.GiveUp());
  EXPECT_EQ(answers.SkipText(5), "Pos 5 übersprungen nach 3 abgewiesenen Antworten");
  // The next position starts its own count.
  EXPECT_EQ(answers.Judge(record, 6, Line(6, "1719836100", {"1"})), V::kIncomplete);
  EXPECT_FALSE(answers.GiveUp());
}

}  // namespace
}  // namespace orvo
