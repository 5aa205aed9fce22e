#include "orvomaster/acquisition/memory_day_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/logger_readout_basis.h"
#include "orvomaster/foundation/state.h"

namespace orvo {
namespace {

using testing::kFirstRecordTm;
using testing::LoggerReadoutBasis;

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(FileText(path));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The day files of T12, by name.
std::vector<std::string> DayFiles() {
  std::vector<std::string> names;
  if (!std::filesystem::exists(DatenPath + "T12")) return names;
  for (const auto& entry : std::filesystem::directory_iterator(DatenPath + "T12")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A Tolv logger on loopback with every slot of its ring written, its link open and its slave
// information read, ready for "Read All".
class ReadAll {
 public:
  explicit ReadAll(int ring, int records = 0) : b(ring) {
    b.Records(records > 0 ? records : ring + 10);
    b.record = LoggerReadoutBasis::Load();
    EXPECT_EQ(ADO_Tolv_Connect(b.record, b.tcp, b.comm, b.label), platform::vb::Variant(0));
    int16_t link_kind = -1;
    EXPECT_EQ(Tolv_GetSlaveInfo(b.comm, b.tcp, b.record, b.grid, b.label, link_kind), 0)
        << LetzterFehler;
    AbbruchAlle.clear();
  }
  ~ReadAll() { ADO_Tolv_Close(b.record, b.tcp, b.comm, b.label); }

  // Reads and gives the positions asked for.
  std::vector<int> Run(const std::function<void(const std::string&)>& progress = {}) {
    const size_t before = b.logger->DataHeard(9).size();
    tried = ReadAllIntoDayFiles(b.comm, b.tcp, b.record, progress);
    const std::vector<std::string> heard = b.logger->DataHeard(9);
    std::vector<int> positions;
    for (size_t k = before; k < heard.size(); ++k) positions.push_back(std::stoi(heard[k]));
    return positions;
  }

  LoggerReadoutBasis b;
  int32_t tried = 0;
};

std::vector<int> Range(int from, int to) {
  std::vector<int> r;
  for (int p = from; p <= to; ++p) r.push_back(p);
  return r;
}

std::vector<int> Joined(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct WalkCase {
  const char* name;
  int ring;
  int start;  // PeakDatenVonSpeicherPlatz, or HS_PosLastRead of file 0 when `end` is too
  int end;
  int memory_size;  // -1: the logger's ring as its slave information says
  std::vector<int> positions;
};

TEST(ReadAllIntoDayFilesTest, WalksTheRingFromTheOldestToTheNewestPosition) {
  const std::vector<WalkCase> cases = {
      {"0 bis 5", 1000, 0, 5, -1, Range(1, 5)},
      {"998 bis 3 über das Ende des Rings", 1000, 998, 3, -1, {998, 999, 1000, 1, 2, 3}},
      {"7 bis 7", 1000, 7, 7, -1, {7}},
      {"Ende 0: eine Runde", 12, 5, 0, -1, Joined(Range(5, 12), Range(1, 4))},
      {"Ende über der Größe: eine Runde", 12, 1, 13, -1, Range(1, 12)},
      {"Speichergröße 0: Platz 1 einmal", 12, 3, 7, 0, {1}},
      {"beide 0: Datei 0 von der letzten Position bis zu ihrem Ende", 12, 0, 0, -1, {4, 5, 6}},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    ReadAll read(c.ring);
    TolvTyp& r = read.b.record;
    r.PeakDatenVonSpeicherPlatz = c.start;
    r.PeakAktSpeicherPlatz = c.end;
    r.HS_Datei[0].HS_PosLastRead = 4;
    r.HS_Datei[0].HS_PosBis = 6;
    if (c.memory_size >= 0) r.AnzPeak = c.memory_size;
    EXPECT_EQ(read.Run(), c.positions);
    EXPECT_EQ(read.tried, static_cast<int32_t>(c.positions.size()));
    size_t lines = 0;
    for (const std::string& name : DayFiles()) lines += Lines(DatenPath + "T12/" + name).size();
    EXPECT_EQ(lines, c.positions.size());
  }
}

// 60 records from 01.07.2024 11:00, read with a clock difference of one hour: the records up to
// 22:45 belong to the 1st, those from 23:00 on (midnight and later once corrected) to the 2nd.
TEST(ReadAllIntoDayFilesTest, NamesTheDayFilesByTheCorrectedTime) {
  ReadAll read(60, 60);
  TolvTyp& r = read.b.record;
  r.PeakDatenVonSpeicherPlatz = 1;
  r.PeakAktSpeicherPlatz = 60;
  r.TimeDiff = 3600;
  r.TmIstMEZ = -1;
  std::vector<std::string> progress;
  EXPECT_EQ(read.Run([&](const std::string& text) { progress.push_back(text); }), Range(1, 60));
  ASSERT_EQ(DayFiles(), (std::vector<std::string>{"T12_0_240701.txt", "T12_0_240702.txt"}));
  const std::vector<std::string> first = Lines(DatenPath + "T12/T12_0_240701.txt");
  const std::vector<std::string> second = Lines(DatenPath + "T12/T12_0_240702.txt");
  EXPECT_EQ(first.size(), 48u);
  EXPECT_EQ(second.size(), 12u);
  // Node, "0", eight inputs, the flag, the position, the corrected Tm, the values of inputs 1
  // to 8 (i * 1000 + k for record k), the corrected and the own time.
  EXPECT_EQ(first.front(), "12  ;0;8;Wahr;1;" + std::to_string(kFirstRecordTm + 3600) +
                               ";1000;2000;3000;4000;5000;6000;7000;8000;"
                               "01.07.2024 12:00:00;;01.07.2024 11:00:00;");
  EXPECT_EQ(second.front(), "12  ;0;8;Wahr;49;" + std::to_string(kFirstRecordTm + 48 * 900 + 3600) +
                                ";1048;2048;3048;4048;5048;6048;7048;8048;"
                                "02.07.2024;;01.07.2024 23:00:00;");
  ASSERT_EQ(progress.size(), 60u);
  EXPECT_EQ(progress.front(), "Lese 1 von 60  01.07.2024 12:00:00");
  const std::string bytes = FileText(DatenPath + "T12/T12_0_240701.txt");
  EXPECT_NE(bytes.find(";\r\n"), std::string::npos);
}

// Positions without an answer or with a bad checksum give the count and "Fehler" in the day
// file of the record read before them, and the read goes on; before the first record read
// there is no day file, and such lines are lost.
TEST(ReadAllIntoDayFilesTest, PositionsThatCannotBeReadGiveFailureLines) {
  for (const peers::FaultKind kind : {peers::FaultKind::kSilence, peers::FaultKind::kBadChecksum}) {
    SCOPED_TRACE(static_cast<int>(kind));
    {
      // The fault sets in once position 1 has been read.
      ReadAll read(20, 20);
      read.b.record.PeakDatenVonSpeicherPlatz = 1;
      read.b.record.PeakAktSpeicherPlatz = 3;
      read.Run(
          [&](const std::string&) { read.b.logger->faults().SetAlways(peers::Fault::Of(kind)); });
      EXPECT_EQ(read.tried, 3);
      const std::vector<std::string> lines = Lines(DatenPath + "T12/T12_0_240701.txt");
      ASSERT_EQ(lines.size(), 3u);
      EXPECT_EQ(lines[0].rfind("12  ;0;8;Wahr;1;", 0), 0u) << lines[0];
      EXPECT_EQ(lines[1], "2;Fehler");
      EXPECT_EQ(lines[2], "3;Fehler");
    }
    {
      ReadAll read(20, 20);
      read.b.record.PeakDatenVonSpeicherPlatz = 1;
      read.b.record.PeakAktSpeicherPlatz = 2;
      read.b.logger->faults().SetAlways(peers::Fault::Of(kind));
      read.Run();
      EXPECT_EQ(read.tried, 2);
      EXPECT_TRUE(DayFiles().empty());
      EXPECT_EQ(LetzterFehler.rfind("Fehler beim speichern", 0), 0u) << LetzterFehler;
    }
  }
}

TEST(ReadAllIntoDayFilesTest, CancelEndsAfterThePositionInHand) {
  ReadAll read(20, 20);
  read.b.record.PeakDatenVonSpeicherPlatz = 1;
  read.b.record.PeakAktSpeicherPlatz = 10;
  int seen = 0;
  EXPECT_EQ(read.Run([&](const std::string&) {
    if (++seen == 2) AbbruchAlle = "Abbrechen";
  }),
            Range(1, 2));
}

TEST(ReadAllWorkingCopyTest, WritesVersion30As21AndClearsTheCounts) {
  TolvTyp record;
  record.SlaveVersion = "3.0";
  record.AnzFehler = 5;
  record.AnzSend = 9;
  record.TimeDiff = 77;
  const TolvTyp copy = ReadAllWorkingCopy(record);
  EXPECT_EQ(copy.SlaveVersion, "2,1");
  EXPECT_EQ(copy.AnzFehler, 0);
  EXPECT_EQ(copy.AnzSend, 0);
  EXPECT_EQ(copy.TimeDiff, 77);
  record.SlaveVersion = "3.05";
  EXPECT_EQ(ReadAllWorkingCopy(record).SlaveVersion, "3.05");
}

}  // namespace
}  // namespace orvo
