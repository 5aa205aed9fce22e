// The service-protocol members and records as a container drives them: the four-channel library
// created by ProgID through the registry file, a simulated central unit (or a ring-memory device)
// on a pseudo-terminal as COM1.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "mbuscontrol/engine/testing/central_unit_line.h"
#include "mbuscontrol/engine/testing/channel_lines.h"
#include "mbuscontrol/engine/testing/peer_ports.h"
#include "mbuscontrol/interface/testing/answer_window.h"
#include "mbuscontrol/interface/testing/registered_library.h"
#include "platform/automation/create_object.h"
#include "tests/peers/mbus_line.h"
#include "tests/peers/ring_memory.h"

namespace {

using namespace std::chrono_literals;
using mbus::testing::CentralUnitLine;
using mbus::testing::WaitFor;
using platform::automation::CreateObject;
using platform::automation::Object;
using Bytes = std::vector<unsigned char>;

// Reads a stored telegram from frames/<name>.hex under the test-data directory.
Bytes Frame(const std::string& name) {
  return peers::ReadHexTelegram(std::string(MBUS_TESTDATA_DIR) + "/frames/" + name + ".hex");
}

// Two upper-case hex digits per byte with no separator, the form handed to
// APPInterpretTelegramHex; pair holds the two digits and the terminating zero that snprintf
// writes.
std::string Hex(const Bytes& bytes) {
  std::string text;
  char pair[3];
  for (const unsigned char b : bytes) {
    std::snprintf(pair, sizeof pair, "%02X", b);
    text += pair;
  }
  return text;
}

// The four-channel control on COM1 at 9600 baud with the wide answer window, logging its
// commands.
class ServiceRoadTest : public ::testing::Test {
 protected:
  void Open(Object& control) {
    control.Put("LOGMaxEntries", 100);
    control.Put("COMTimeoutOffset", mbus::testing::kWideTimeoutOffset);
    control.Call("APPInitCom", {1, 9600});
    control.Put("COMRetries", 1);
  }
  // Polls the receive code until it leaves 255, the pending value, and returns the last value
  // read, 255 again on timeout.
  static int32_t Answer(Object& control, std::chrono::milliseconds limit = 60s) {
    int32_t code = 255;
    WaitFor([&] { return (code = control.Get("APPReceiveTest").LongValue()) != 255; }, limit);
    return code;
  }
  // The telegram-log entries from `first` on, one text each.
  static std::vector<std::string> Entries(Object& control, const char* member, int32_t first) {
    // LOGUpperBound is the last valid index, so the loop includes it and a `first` past it gives
    // no entries; each read passes the index and 0 as the member's two arguments.
    const int32_t last = control.Get("LOGUpperBound").LongValue();
    std::vector<std::string> entries;
    for (int32_t i = first; i <= last; ++i) {
      entries.push_back(control.Get(member, {i, 0}).StringValue());
    }
    return entries;
  }

  // Registers the library at MBUSKUVX4_PATH so CreateObject can find it by ProgID; every test
  // stops early if that failed.
  mbus::testing::RegisteredLibrary library_{MBUSKUVX4_PATH};
};

TEST_F(ServiceRoadTest, LoginSlaveListAndAMeterBehindTheUnit) {
  ASSERT_TRUE(library_.ok());
  CentralUnitLine line;
  // Two list lines in the unit's own layout, with blanks and dashes inside the fields.
  line.Unit().SetSlaveList({"  512345678 ABC   1 07", "250 1234567-LUG-  2-04"});
  line.Unit().Slaves().AddSlave(mbus::testing::TelegramSlave("EDC", 1));
  const std::string password = "Kennwort-7311";
  const std::string debugLog = (line.Dir() / "telegrams.log").string();
  {
    // The control lives only in this block, so it is gone before the debug file is read below.
    Object control = CreateObject("MBusKuvX4.MBusKuvX4.1");
    control.Put("APPDebugFileName", debugLog);
    Open(control);
    control.Call("SP1Open");
    Answer(control);
    control.Call("SP1Login", {password});
    Answer(control);
    control.Call("SP1GetSlaveList");
    Answer(control);
    // "  512345678 ABC   1 07" comes back as "00512345678ABC00107" followed by 32 F, 51 characters
    // per line, the line length the hex form works on.
    EXPECT_EQ(control.Get("SCRRetrieveSlaveListDec").StringValue(),
              "00512345678ABC00107" + std::string(32, 'F') + "25001234567LUG00204" +
                  std::string(32, 'F'));

    // Read through the unit, the slave at address 1 answers with receive code 3, and its address
    // and manufacturer reach the APP members.
    control.Call("SP1REQUD2", {1});
    EXPECT_EQ(Answer(control), 3);
    EXPECT_EQ(control.Get("APPAField").LongValue(), 1);
    EXPECT_EQ(control.Get("APPManufacturerIDAsc").StringValue(), "EDC");

    // All four retrieve forms of every entry are searched for the password, both as text and as
    // hex digits.
    for (const char* member : {"LOGRetrieveRawDataDec", "LOGRetrieveRawDataHex",
                               "LOGRetrieveCookedDataDec", "LOGRetrieveCookedDataHex"}) {
      for (const std::string& entry : Entries(control, member, 0)) {
        EXPECT_EQ(entry.find("Kennwort"), std::string::npos) << member << " " << entry;
        EXPECT_EQ(entry.find("4B656E6E"), std::string::npos) << member << " " << entry;
      }
    }
    // Entry 2 is the login, after the port opening and SP1Open; its text shows stars in place of
    // the password.
    EXPECT_EQ(Entries(control, "LOGRetrieveRawDataDec", 2).front().substr(0, 19),
              "123|||*************");
    // Clearing the name ends debug logging before the port closes.
    control.Put("APPDebugFileName", "");
    control.Call("APPCloseCom");
  }
  const std::string debug = mbus::testing::ReadWholeFile(debugLog);
  // The debug log keeps the login bytes only in masked form.
  EXPECT_NE(debug.find("1B 1B 1B 02 ** "), std::string::npos);
  EXPECT_EQ(debug.find("4B 65 6E 6E"), std::string::npos);
  EXPECT_EQ(debug.find("Kennwort"), std::string::npos);
}

TEST_F(ServiceRoadTest, MemoryImageAndReadingLinesBecomeLogEntriesInTimeOrder) {
  ASSERT_TRUE(library_.ok());
  const Bytes edc = Frame("EDC");
  const Bytes els = Frame("ELS_Elster-F96-Plus");
  // Newer records first, a 3FFFh skip to the next kilobyte, erased space at the end.
  std::string image = mbus::testing::ImageRecord("0201050805", edc) +
                      mbus::testing::ImageRecord("0101050000", els) + "\xFF\x3F";
  // The bytes after the skip mark up to the kilobyte's end yield no record; only three entries
  // result.
  image.resize(1024, '\xAA');
  image += mbus::testing::ImageRecord("3112042359", edc);
  // Filling with FFh leaves erased space after the third record, which adds no entry.
  image.resize(3000, '\xFF');
  CentralUnitLine line;
  line.Unit().SetImage(image);
  Object control = CreateObject("MBusKuvX4.MBusKuvX4.1");
  Open(control);

  control.Call("SP1DownloadAllData");
  EXPECT_EQ(Answer(control), 0);
  EXPECT_GE(control.Get("SP1DownloadAllDataCurrentBlock").LongValue(), 3);
  const auto raw = Entries(control, "LOGRetrieveRawDataDec", 1);
  const auto cooked = Entries(control, "LOGRetrieveCookedDataDec", 1);
  ASSERT_EQ(raw.size(), 3u);
  // An image stamp of day, month, year, hour and minute such as "3112042359" is logged as
  // 20041231235900, and the entries come out oldest first although the image holds the newest
  // first.
  const char* stamps[] = {"20041231235900", "20050101000000", "20050102080500"};
  const Bytes* frames[] = {&edc, &els, &edc};
  std::vector<std::string> decoded;
  for (size_t i = 0; i < 3; ++i) {
    // Raw entries start with "129|253||", one more separator and the 14-digit stamp, 24 characters
    // in all.
    EXPECT_EQ(raw[i].substr(0, 10 + 14), std::string("129|253||") + "|" + stamps[i]);
    // The decoded part starts after the stamp and its separator, at character 25.
    decoded.push_back(cooked[i].substr(10 + 14 + 1));
  }
  // Each image telegram decodes as the same telegram handed to the interpreter, past the
  // receive code and the long-frame type (which the interpreter leaves as it was).
  for (size_t i = 0; i < 3; ++i) {
    // The interpreter gets each frame as the hex text Hex() builds.
    control.Call("APPInterpretTelegramHex", {Hex(*frames[i])});
    const std::string interpreted = control.Get("APPRetrieveCookedDataDec").StringValue();
    EXPECT_EQ(decoded[i].substr(0, 3), "003");
    EXPECT_EQ(decoded[i].substr(6), interpreted.substr(6)) << i;
  }

  control.Call("LOGReset");
  // The reading lines are armed out of order, yet the log entries come back ordered by their
  // stamps, one minute apart.
  line.Unit().ArmRecordDownload({mbus::testing::ReadingLine(2, "00000300"),
                                 mbus::testing::ReadingLine(0, "00000100"),
                                 mbus::testing::ReadingLine(1, "00000200")});
  control.Call("SP1Open");
  Answer(control);
  control.Call("SP2DownloadAllData");
  EXPECT_EQ(Answer(control), 0);
  std::vector<std::string> lineStamps;
  for (const std::string& entry : Entries(control, "LOGRetrieveRawDataDec", 1)) {
    EXPECT_EQ(entry.substr(0, 10), "205|253|||");
    // Characters 10 to 23 of each entry are the stamp.
    lineStamps.push_back(entry.substr(10, 14));
  }
  EXPECT_EQ(lineStamps,
            (std::vector<std::string>{"20050102080510", "20050102080610", "20050102080710"}));
  control.Call("APPCloseCom");
}

// The stored time of 31 December 2004 at 23:`minute` (its low five bits are the day, 31).
uint32_t StoredAt(int day) { return peers::StoredTime(2004, 12, day, 23, 59); }

// Six records are stored oldest first, with days 3, 3, 0, 0, 7 and 9; on erased memory all six
// come back newest first, while three bad blocks leave no entry, and every case ends with receive
// code 4.
TEST_F(ServiceRoadTest, StoredTelegramsWithTheirStoredTimes) {
  ASSERT_TRUE(library_.ok());
  const Bytes edc = Frame("EDC");
  const Bytes acw = Frame("ACW_Itron-BM-plus-m");
  struct Case {
    const char* what;
    int limit;
    peers::RingMemoryFaults faults;
    std::vector<int> days;  // of the logged telegrams, newest first
  };
  const Case cases[] = {
      {"limit past number 0", 3, {}, {9, 7, 0, 0}},
      {"erased memory", 0, {}, {9, 7, 0, 0, 3, 3}},
      {"three bad blocks", 0, {0, 3}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The device is made with 5 and SP3DownloadAllData asks for 5, so the readout reaches it.
    auto device = std::make_shared<peers::RingMemoryDevice>(5);
    device->SetWritePosition(0x0300, 100);
    const std::vector<std::pair<Bytes, int>> stored = {{edc, 3}, {acw, 3}, {edc, 0},
                                                       {acw, 0}, {acw, 7}, {edc, 9}};
    for (const auto& [frame, day] : stored) device->Store(frame, StoredAt(day));
    device->SetLimit(c.limit);
    device->SetFaults(c.faults);
    // PeerPorts puts the device on the line the control opens as COM1.
    mbus::testing::PeerPorts ports({device});
    Object control = CreateObject("MBusKuvX4.MBusKuvX4.1");
    Open(control);
    // Three retries replace the single one that Open set.
    control.Put("COMRetries", 3);
    control.Call("SP3DownloadAllData", {5});
    EXPECT_EQ(Answer(control), 4);
    std::vector<int> days;
    for (const std::string& entry : Entries(control, "LOGRetrieveRawDataDec", 1)) {
      EXPECT_EQ(entry.substr(0, 8), "5|253|||");
      // After "5|253|||" the year starts at 8, the month at 12, the day at 14 and the time at 16;
      // every stored time is 23:59:00.
      EXPECT_EQ(entry.substr(8 + 8, 6), "235900");
      days.push_back(std::stoi(entry.substr(8 + 6, 2)));
    }
    EXPECT_EQ(days, c.days);
    control.Call("APPCloseCom");
  }
}

// A stored record of 1000 bytes that begins two blocks before the one it ends in is logged whole,
// and the older telegram before it is still read.
TEST_F(ServiceRoadTest, StoredRecordOverThreeBlocks) {
  ASSERT_TRUE(library_.ok());
  const Bytes acw = Frame("ACW_Itron-BM-plus-m");
  Bytes big(994);
  // 994 bytes of the repeating pattern 0 to 199; with six bytes more per record, as the offset
  // below also counts, it takes 1000 bytes.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<unsigned char>(i % 200);
  auto device = std::make_shared<peers::RingMemoryDevice>(5);
  // The big record covers block 0501h and ends at byte 9 of block 0502h; the older one starts
  // in block 047Fh.
  device->SetWritePosition(0x0500, 34 - static_cast<int>(acw.size() + 6));
  device->Store(acw, StoredAt(1));
  device->Store(big, StoredAt(2));
  device->Store(acw, StoredAt(3));
  device->SetLimit(0);
  mbus::testing::PeerPorts ports({device});
  Object control = CreateObject("MBusKuvX4.MBusKuvX4.1");
  Open(control);
  control.Put("COMRetries", 3);
  control.Call("SP3DownloadAllData", {5});
  EXPECT_EQ(Answer(control), 4);
  // The hex form lets the container's length bytes be found as digits.
  const auto entries = Entries(control, "LOGRetrieveRawDataHex", 1);
  ASSERT_EQ(entries.size(), 3u);
  // Newest first: day 3, then the big record, then day 1.
  EXPECT_EQ(entries[0].substr(0, 22), "5|253|||20041203235900");
  EXPECT_EQ(entries[2].substr(0, 22), "5|253|||20041201235900");
  // The big one is not a frame: it stays in its container, whose length field counts the
  // 1000 bytes and 22 more (03FEh).
  EXPECT_NE(entries[1].find("D8FE03FE03D8"), std::string::npos) << entries[1].substr(0, 80);
  control.Call("APPCloseCom");
}

// A script's records run as jobs on the script thread: the service commands, the memory and
// record downloads against the unit, then the stored-telegram readout against the device.
TEST_F(ServiceRoadTest, ServiceRecordsRunThroughScripts) {
  ASSERT_TRUE(library_.ok());
  // The first script line, code 0, opens COM1 at 9600 with PartWait and one retry.
  const std::string port =
      "0||COM1,9600,8,1,E,RTS_Reset,DTR_Reset,TA=330,TO=50,TB=4,PartWait,Retries=1,DT=11,HS=0|\r\n";
  const std::string rates =
      "8,1,E,RTS_Reset,DTR_Reset,TA=330,TO=50,TB=4,NoWait,Retries=3,DT=11,HS=0";
  // Starts the script and waits up to 120 seconds for SCRStatus to read 0; the result says whether
  // it did.
  const auto run = [](Object& control, const std::string& script) {
    control.Call("SCRExecute", {script});
    return WaitFor([&] { return control.Get("SCRStatus").LongValue() == 0; }, 120s);
  };
  const auto commands = [](Object& control) {
    std::vector<std::string> texts;
    for (const std::string& entry : Entries(control, "LOGRetrieveRawDataDec", 0)) {
      // Each entry is cut where its stamp begins at "|20", leaving only the command text.
      texts.push_back(entry.substr(0, entry.find("|20")));
    }
    return texts;
  };
  {
    std::string image = mbus::testing::ImageRecord("0201050805", Frame("EDC"));
    image.resize(1024, '\xFF');
    CentralUnitLine line;
    line.Unit().SetImage(image);
    Object control = CreateObject("MBusKuvX4.MBusKuvX4.1");
    control.Put("LOGMaxEntries", 100);
    // The script logs in with "geheim" and runs each service code once, ending with the memory
    // download, 129.
    ASSERT_TRUE(run(control, port + "124|||\r\n123|0||geheim\r\n122|||\r\n125|7||\r\n"
                                    "126||1234|\r\n127|||\r\n128|||\r\n100||COM1,2400,|\r\n"
                                    "121|||\r\n129|0|\r\n"));
    // The unit hears one command byte per script line after the port line, in script order.
    EXPECT_EQ(line.Unit().Commands(), (std::vector<unsigned char>{0x08, 0x02, 0x20, 0x14, 0x15,
                                                                  0x41, 0x33, 0x31, 0x03, 0x13}));
    EXPECT_EQ(line.Unit().Logins(), std::vector<std::string>{"geheim"});
    // The login shows six stars for the six-character password, the secondary address is padded
    // with F, the baud-rate line gets the full option list with NoWait and three retries, and 129
    // is logged with 253.
    const std::vector<std::string> texts = {
        "124|||",         "123|||******", "122|||", "125|7||",
        "126||1234FFFF|", "127|||",       "128|||", "100||COM1,2400," + rates,
        "121|||",         "129|253||"};
    auto logged = commands(control);
    ASSERT_FALSE(logged.empty());
    logged.erase(logged.begin());  // the port opening
    EXPECT_EQ(logged, texts);

    control.Call("LOGReset");
    line.Unit().ArmRecordDownload({mbus::testing::ReadingLine(0, "00000100")});
    // Code 229 runs the record download; the unit records three echoes, and the last log entry is
    // the reading line, 205.
    ASSERT_TRUE(run(control, port + "124|||\r\n229|0|\r\n"));
    EXPECT_EQ(line.Unit().RecordEchoes().size(), 3u);
    logged = commands(control);
    EXPECT_EQ(logged.back(), "205|253||");
  }
  {
    auto device = std::make_shared<peers::RingMemoryDevice>(5);
    device->SetWritePosition(0x0300, 100);
    device->Store(Frame("EDC"), StoredAt(31));
    device->SetLimit(0);
    mbus::testing::PeerPorts ports({device});
    Object control = CreateObject("MBusKuvX4.MBusKuvX4.1");
    control.Put("LOGMaxEntries", 100);
    // A lone 329 line with 5 reads the device's one stored telegram, of day 31.
    ASSERT_TRUE(run(control, port + "329|5|\r\n"));
    const auto logged = Entries(control, "LOGRetrieveRawDataDec", 1);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].substr(0, 22), "5|253|||20041231235900");
  }
}

}  // namespace
