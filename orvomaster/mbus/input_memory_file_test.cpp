/*
 * Table-driven check of EingangsArtErmitteln. It covers the fixed station input ranges, station
 * 9002's offset of 127 for file 5, and the one-memory-file override. It also checks that the
 * collector's memory-file list wins over both, with the first matching file taken.
 */
#include "orvomaster/mbus/input_memory_file.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace orvo {
namespace {

// A collector with the given node address and memory files, each {von, bis, offset}.
struct FileRange {
  uint8_t von;
  uint8_t bis;
  int32_t offset;
};

// HS_AnzDateien is the number of ranges given, and HS_Datei is filled in order. An empty list
// gives 0 files, so only the fixed ranges decide.
TolvTyp Collector(const char* knotenAdr, std::initializer_list<FileRange> files) {
  TolvTyp tolv;
  tolv.KNOTENADR = knotenAdr;
  tolv.HS_AnzDateien = static_cast<uint8_t>(files.size());
  size_t i = 0;
  for (const FileRange& f : files) {
    tolv.HS_Datei[i].HS_EingVon = f.von;
    tolv.HS_Datei[i].HS_EingBis = f.bis;
    tolv.HS_Datei[i].HS_EingOffset = f.offset;
    ++i;
  }
  return tolv;
}

TEST(EingangsArtErmittelnTest, RangesStationsAndMemoryFiles) {
  const TolvTyp plain = Collector("0123", {});
  const TolvTyp station9002 = Collector("9002", {});
  const TolvTyp station9001 = Collector("9001", {});
  // With exactly one file, every input maps to file 0 with offset 0. Input 130 lies in that file's
  // own range 129-148, so its offset becomes 128.
  const TolvTyp oneFile = Collector("0123", {{129, 148, 128}});
  // Files 1 and 2 overlap on 60 to 64.
  const TolvTyp files = Collector("0123", {{1, 32, 0}, {33, 64, 32}, {60, 80, 59}});
  // File 5 of station 9002 brings its own offset.
  const TolvTyp station9002Files = Collector(
      "9002", {{1, 32, 0}, {1, 32, 0}, {1, 32, 0}, {1, 32, 0}, {1, 32, 0}, {129, 148, 128}});

  struct Case {
    const char* name;
    // The cases refer to the collectors above, which outlive the table.
    const TolvTyp& tolv;
    int32_t eingNr;
    int16_t datei;
    int32_t offset;  // 999: left as it was
  };
  const Case cases[] = {
      {"first of file 0", plain, 1, 0, 0},
      {"last of file 0", plain, 32, 0, 0},
      {"first of file 6", plain, 33, 6, 32},
      {"last of file 6", plain, 64, 6, 32},
      {"first of file 4", plain, 65, 4, 64},
      {"last of file 4", plain, 128, 4, 64},
      {"first of file 5", plain, 129, 5, 128},
      {"last of file 5", plain, 148, 5, 128},
      {"first of file 3", plain, 149, 3, 148},
      {"last of file 3", plain, 160, 3, 148},
      {"input 0", plain, 0, -1, 999},
      {"past the ranges", plain, 161, -1, 999},
      {"station 9002 file 5", station9002, 129, 5, 127},
      {"station 9002 end of file 5", station9002, 148, 5, 127},
      {"station 9002 file 4", station9002, 128, 4, 64},
      {"station 9001 file 5", station9001, 129, 5, 128},
      {"one file covers any input", oneFile, 100, 0, 0},
      {"one file past the ranges", oneFile, 200, 0, 0},
      {"one file with its own offset", oneFile, 130, 0, 128},
      {"first matching file wins", files, 62, 1, 32},
      {"file overrides the range", files, 70, 2, 59},
      {"no file: the range holds", files, 100, 4, 64},
      {"no file and no range", files, 161, -1, 999},
      {"file list over station 9002", station9002Files, 129, 5, 128},
  };
  // offset starts at 999 in every case. An expected 999 therefore shows that the function left it
  // untouched, as it does for a result of -1.
  for (const Case& c : cases) {
    int32_t offset = 999;
    EXPECT_EQ(EingangsArtErmitteln(c.tolv, c.eingNr, offset), c.datei) << c.name;
    // Example: station9002Files input 129 first gets file 5, offset 127 from the fixed range. List
    // entry 5 (129-148, offset 128) then overrides it, giving file 5, offset 128.
    EXPECT_EQ(offset, c.offset) << c.name;
  }
}

}  // namespace
}  // namespace orvo
