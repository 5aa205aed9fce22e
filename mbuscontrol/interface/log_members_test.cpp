// The telegram-log members: the size of the log, the range rules of the retrieve members, the
// entry texts by job code, and the answers of the log decoded anew as the channel showed them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mbuscontrol/engine/language_texts.h"
#include "mbuscontrol/engine/testing/channel_lines.h"
#include "mbuscontrol/interface/testing/control_session.h"
#include "mbuscontrol/interface/testing/line_control.h"

namespace mbus {
namespace {

using platform::automation::Object;

// The text with every 14-digit time stamp between two "|" replaced by "T".
std::string WithoutStamps(std::string text) {
  // Tests whether a stamp starts at this position: a "|", 14 digits, then a "|" 15 characters on.
  // A closing "|" past the end of the text means no stamp.
  const auto is_stamp = [&](std::size_t at) {
    if (at + 15 >= text.size() || text[at] != '|' || text[at + 15] != '|') return false;
    for (std::size_t i = at + 1; i <= at + 14; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
  };
  // Each replacement shrinks the text by 13 characters, and the scan goes on from the "T" just
  // written, so a stamp's closing "|" can still open the next stamp.
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (is_stamp(at)) text.replace(at + 1, 14, "T");
  }
  return text;
}

// Fetches entries start to end of a retrieve member as one text, with entries joined by CRLF.
std::string Range(Object& control, const char* member, int32_t start, int32_t end) {
  return control.Get(member, {start, end}).StringValue();
}

// Five SND_NKE commands on a channel without a port: each writes its entry with result 4.
void FiveCommands(Object& control) {
  for (int address = 1; address <= 5; ++address) control.Call("APPSNDNKE", {address});
}

// The entry text of a request with no answer: receive code 4 and zeroed link fields, three decimal
// digits per field. The hex form gives two digits per field, as "040000000000" shows.
constexpr const char* kNoAnswer = "004000000000000000";

TEST(LogMembersTest, ANewChannelRecordsNothing) {
  Object control = testing::NewControl();
  // A new control keeps no entries: the maximum starts at 0, so the log stays empty whatever is
  // sent.
  EXPECT_EQ(control.Get("LOGMaxEntries").LongValue(), 0);
  FiveCommands(control);
  EXPECT_EQ(control.Get("LOGUpperBound").LongValue(), -1);
  // With no entries the upper bound is -1, so every retrieve member returns an empty text even for
  // the full range 0, -1.
  for (const char* member : {"LOGRetrieveRawDataDec", "LOGRetrieveCookedDataHex4"}) {
    EXPECT_EQ(Range(control, member, 0, -1), "") << member;
  }
}

// Of five entries under a maximum of 3, only the newest three remain: the commands to addresses 3,
// 4 and 5.
TEST(LogMembersTest, TheMaximumKeepsTheNewestEntries) {
  Object control = testing::NewControl();
  control.Put("LOGMaxEntries", 3);
  FiveCommands(control);
  EXPECT_EQ(control.Get("LOGUpperBound").LongValue(), 2);
  EXPECT_EQ(WithoutStamps(Range(control, "LOGRetrieveRawDataDec", 0, -1)),
            std::string("3|3|||T|") + kNoAnswer + "\r\n3|4|||T|" + kNoAnswer + "\r\n3|5|||T|" +
                kNoAnswer);

  // Raising the maximum to 10 and sending five more gives 8 entries. Lowering it to 2 drops the
  // oldest six, leaving the last commands to 4 and 5.
  control.Put("LOGMaxEntries", 10);
  FiveCommands(control);
  control.Put("LOGMaxEntries", 2);
  EXPECT_EQ(control.Get("LOGUpperBound").LongValue(), 1);
  EXPECT_EQ(WithoutStamps(Range(control, "LOGRetrieveRawDataHex", 0, -1)),
            "3|4|||T|040000000000\r\n3|5|||T|040000000000");
  // Clearing empties the log but keeps its maximum. A maximum of 0 afterwards drops every entry.
  control.Call("LOGReset");
  EXPECT_EQ(control.Get("LOGUpperBound").LongValue(), -1);
  EXPECT_EQ(control.Get("LOGMaxEntries").LongValue(), 2);
  FiveCommands(control);
  control.Put("LOGMaxEntries", 0);
  EXPECT_EQ(control.Get("LOGUpperBound").LongValue(), -1);
}

TEST(LogMembersTest, RangesOfThreeEntries) {
  Object control = testing::NewControl();
  control.Put("LOGMaxEntries", 3);
  FiveCommands(control);  // entries 0, 1, 2 are the commands to 3, 4, 5
  const std::string e0 = std::string("3|3|||T|") + kNoAnswer;
  const std::string e1 = std::string("3|4|||T|") + kNoAnswer;
  const std::string e2 = std::string("3|5|||T|") + kNoAnswer;
  struct Case {
    int32_t start, end;
    std::string text;
  };
  // End 0 reads the start entry alone, and end -1 reads on to the last entry. A larger end stops
  // at the last entry. A start below 0 or past the last entry, or an end below the start other
  // than 0 and -1, gives an empty text.
  const std::vector<Case> cases = {
      {0, 0, e0},
      {1, 0, e1},
      {1, -1, e1 + "\r\n" + e2},
      {0, 99, e0 + "\r\n" + e1 + "\r\n" + e2},
      {1, 1, e1},
      {2, 1, ""},
      {-1, 0, ""},
      {3, 3, ""},
      {0, -2, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithoutStamps(Range(control, "LOGRetrieveRawDataDec", c.start, c.end)), c.text)
        << c.start << ", " << c.end;
  }
  // A cooked member shows nothing after the time stamp of an entry without an answer.
  EXPECT_EQ(WithoutStamps(Range(control, "LOGRetrieveCookedDataDec", 2, 0)), "3|5|||T|");
}

// Entries of jobs that carry no telegram: a result code, "0", or a slave list.
TEST(LogMembersTest, EntriesOfPortServiceAndSlaveListJobs) {
  // The channel's default maximum of 0 would keep nothing, hence 10.
  Object control = testing::NewControl();
  control.Put("LOGMaxEntries", 10);
  // 51 characters: 3 + 8 + 3 + 3 + 2 + 32.
  std::string line =
      "250"
      "12345678"
      "ACW"
      "001"
      "21" +
      std::string(32, 'F');
  ASSERT_EQ(line.size(), 51u);
  {
    // Entries go straight into channel 0 under the log lock, which a control made by NewControl
    // reads as its current channel.
    MBusLockGuard lock(MBusLockLog);
    MBChannel& channel = *MBusChannelObjects[0];
    const auto add = [&](const std::string& command, const std::string& received, int result) {
      channel.AddLogEntry(command.data(), static_cast<int32_t>(command.size()),
                          reinterpret_cast<const unsigned char*>(received.data()),
                          static_cast<int32_t>(received.size()), result, 8, 1, 0x72, 1, 1);
    };
    // Job 0 and job 100 show their result code, -7 and 2. Job 124 shows "0" whatever its result.
    // Job 122 shows its bytes up to the zero byte, so "tail" is dropped.
    add("0||COM3,2400|", "", -7);
    add("124|||", "", 3);
    add("122|||", line + std::string(1, '\0') + "tail", 3);
    add("100|||", "", 2);
  }
  const std::vector<std::string> dec = {"0||COM3,2400||T|-7", "124||||T|0", "122||||T|" + line,
                                        "100||||T|2"};
  // In hex, "250" becomes "0FA" (250 = FAh) and "21" at offset 17 becomes "15" (21 = 15h). The
  // other characters of the line stay as they are.
  std::string hex_line = line;
  hex_line.replace(0, 3, "0FA");
  hex_line.replace(17, 2, "15");
  const std::vector<std::string> hex = {dec[0], dec[1], "122||||T|" + hex_line, dec[3]};
  const auto join = [](const std::vector<std::string>& parts) {
    return parts[0] + "\r\n" + parts[1] + "\r\n" + parts[2] + "\r\n" + parts[3];
  };
  // These jobs are matched before the cooked form is looked at, so cooked members give the same
  // text as raw ones.
  for (const char* member :
       {"LOGRetrieveRawDataDec", "LOGRetrieveCookedDataDec", "LOGRetrieveCookedDataDec3"}) {
    EXPECT_EQ(WithoutStamps(Range(control, member, 0, -1)), join(dec)) << member;
  }
  for (const char* member :
       {"LOGRetrieveRawDataHex", "LOGRetrieveCookedDataHex", "LOGRetrieveCookedDataHex4"}) {
    EXPECT_EQ(WithoutStamps(Range(control, member, 0, -1)), join(hex)) << member;
  }
}

// A logged answer reads as the channel showed it when it arrived, whatever came since.
TEST(LogMembersTest, LoggedAnswersReadAsTheyArrived) {
  testing::LineControl line;
  line.Line().AddSlave(testing::TelegramSlave("ACW_Itron-BM-plus-m", 1));
  Object& control = line.Control();
  control.Put("LOGMaxEntries", 10);
  // Clearing makes the request entry 0.
  control.Call("LOGReset");
  control.Put("LNGLanguage", 1);
  control.Call("APPREQUD2", {1});
  ASSERT_EQ(line.WaitForAnswer(), 3);

  const std::vector<std::pair<const char*, const char*>> pairs = {
      {"APPRetrieveCookedDataDec", "LOGRetrieveCookedDataDec"},
      {"APPRetrieveCookedDataHex", "LOGRetrieveCookedDataHex"},
      {"APPRetrieveCookedDataDec2", "LOGRetrieveCookedDataDec2"},
      {"APPRetrieveCookedDataHex2", "LOGRetrieveCookedDataHex2"},
      {"APPRetrieveCookedDataDec3", "LOGRetrieveCookedDataDec3"},
      {"APPRetrieveCookedDataHex3", "LOGRetrieveCookedDataHex3"},
      {"APPRetrieveCookedDataDec4", "LOGRetrieveCookedDataDec4"},
      {"APPRetrieveCookedDataHex4", "LOGRetrieveCookedDataHex4"},
      {"APPRetrieveRawDataDec", "LOGRetrieveRawDataDec"},
      {"APPRetrieveRawDataHex", "LOGRetrieveRawDataHex"},
  };
  std::vector<std::string> at_arrival;
  for (const auto& [app, log] : pairs) {
    at_arrival.push_back(control.Get(app).StringValue());
    EXPECT_EQ(WithoutStamps(Range(control, log, 0, 0)), "5|1|||T|" + at_arrival.back()) << log;
  }
  EXPECT_EQ(at_arrival[0].substr(0, 3), "003");
  EXPECT_NE(at_arrival[0].find("Volumen [l]|54321|"), std::string::npos);

  // A request that gets no answer: receive code 4 and the link fields of the silence beside the
  // answer decoded before (from the ident on), and an entry without answer.
  control.Call("APPREQUD2", {7});
  ASSERT_EQ(line.WaitForAnswer(), 4);
  const std::string after = control.Get("APPRetrieveCookedDataDec").StringValue();
  EXPECT_EQ(after.substr(0, 3), "004");
  // Only the first 18 characters, the receive code and link fields, follow the silence. The
  // decoded rest of the channel's answer is unchanged.
  EXPECT_EQ(after.substr(18), at_arrival[0].substr(18));
  EXPECT_EQ(WithoutStamps(Range(control, "LOGRetrieveCookedDataDec", 1, 0)), "5|7|||T|");
  EXPECT_EQ(WithoutStamps(Range(control, "LOGRetrieveRawDataDec", 1, 0)).substr(0, 11),
            "5|7|||T|004");
  // Entry 0 is decoded anew from its own bytes, so it still matches what the channel showed when
  // the answer arrived.
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    EXPECT_EQ(WithoutStamps(Range(control, pairs[k].second, 0, 0)), "5|1|||T|" + at_arrival[k])
        << pairs[k].second;
  }
  // The language is a global value shared across tests, so it goes back to 0.
  MBusLanguage = 0;
}

}  // namespace
}  // namespace mbus
