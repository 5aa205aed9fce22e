/*
 * Checks how Quelm_HS_DateienFestlegen picks a memory-file list and what it leaves in HS_Dateien,
 * and that a failed save keeps the stored rows. Entries renders each entry in use as one string,
 * so a whole list compares in one EXPECT_EQ. StoredRows reads back the rows of collector 1, which
 * every test record uses through iernr = 1. Each catalogue case empties the table first, runs the
 * function on a fresh record, then checks both the record and the number of rows saved.
 */
#include "orvomaster/acquisition/memory_file_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/acquisition/memory_file_table.h"
#include "orvomaster/acquisition/testing/collector_basis.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// The entries in use as "Nr name values von-bis+offset spTm-spPlatz-start read info".
std::vector<std::string> Entries(const TolvTyp& r) {
  std::vector<std::string> entries;
  // Only the first HS_AnzDateien entries count; entries beyond them may hold anything.
  for (int i = 0; i < r.HS_AnzDateien; ++i) {
    const TolvHSDatei& e = r.HS_Datei[i];
    // The string order is Nr, name, value count, Von-Bis+Offset, then columns as
    // Tm-SpPlatzNr-StartEing, then read and info commands; empty commands leave trailing spaces,
    // as in "2-1-3  ".
    entries.push_back(std::to_string(e.HS_Nr) + " " + e.HS_DName + " " +
                      std::to_string(e.HS_AnzEing) + " " + std::to_string(e.HS_EingVon) + "-" +
                      std::to_string(e.HS_EingBis) + "+" + std::to_string(e.HS_EingOffset) + " " +
                      std::to_string(e.HS_SpalteTm) + "-" + std::to_string(e.HS_SpalteSpPlatzNr) +
                      "-" + std::to_string(e.HS_SpalteStartEing) + " " + e.HS_BefRead + " " +
                      e.HS_BefInfo);
  }
  return entries;
}

// The stored rows of collector 1, in their order.
std::vector<std::string> StoredRows() {
  platform::db::Recordset rs;
  rs.Open("SELECT HS_Nr, HS_DName, HS_BefRead, HS_BefInfo FROM HS_Dateien WHERE LTolvNr = 1",
          adobasis);
  std::vector<std::string> rows;
  for (; !rs.Eof(); rs.MoveNext()) {
    std::string row;
    // The four columns are joined by single spaces, with none before the first.
    for (int i = 0; i < 4; ++i) row += (i ? " " : "") + vb::CStr(rs.Fields(i).Value());
    rows.push_back(row);
  }
  return rows;
}

TEST(MemoryFileCatalogueTest, BuiltInListsByStationType) {
  struct Case {
    const char* type;
    const char* node;
    int16_t inputs;
    std::vector<std::string> entries;
    size_t saved;
  };
  // A counter file as BaseCounterFile lays it out over PlainDefault: inputs 1 to AnzEing, time
  // column 2, record position 1, values from 3, and PlainDefault's r0 and g0 kept because SetFile
  // leaves the commands alone.
  const std::string base16 = "4 Zähleingänge 16 1-16+0 2-1-3 r0 g0";
  const std::string base40 = "4 Zähleingänge 40 1-40+0 2-1-3 r0 g0";
  // Entries after the first show r0 g0 only because saving writes these into empty commands of the
  // record; the unsaved "7501" case keeps them empty. "Tolv" matches no type rule, so PlainDefault
  // stays with EingBis 17 for 16 inputs. "MOD" 9002 hits the 9001 to 9003 rule, while "Quelm" 9002
  // ends in the QUELM rule. "MULTI" 8101 with 8 inputs is cut from three files to two by the last
  // rule. The 4001 case saves four rows although two carry number 2.
  const Case cases[] = {
      {"Tolv", "0007", 16, {"0 Zähleingänge 16 1-17+0 3-1-4 r0 g0"}, 1},
      {"Quelm",
       "7501",
       16,
       {"4 Zähleingänge 16 1-17+0 2-1-3 r0 g0", "2 Schalthandlungen 1 1-16+0 2-1-3  "},
       0},
      {"MOD",
       "9002",
       40,
       {"4 Zähleingänge 32 1-32+0 2-1-3 r0 g0", "2 Schalthandlungen 1 0-0+0 2-1-3 r0 g0",
        "3 Störungen 1 0-0+0 2-1-3 r0 g0", "5 AnalogEingänge 12 149-160+148 2-1-3 r0 g0",
        "6 BetrH 64 65-128+64 2-1-3 r0 g0", "7 Mbus_Werte 20 129-148+128 2-1-3 r0 g0",
        "8 Alarme 32 0-0+0 2-1-3 r0 g0"},
       7},
      {"Quelm", "9002", 40, {base40, "2 Schalthandlungen 9 1-9+0 2-1-3 r0 g0"}, 2},
      {"MULTI",
       "8101",
       8,
       {"4 Zähleingänge 8 1-8+0 2-1-3 r0 g0", "2 Schalthandlungen 9 1-9+0 2-1-3 r0 g0"},
       2},
      {"Multibox",
       "8101",
       16,
       {base16, "2 Schalthandlungen 1 0-0+0 2-1-3 r0 g0", "3 Statuseingänge 1 0-0+0 2-1-3 r0 g0"},
       3},
      {"Kesk08 MB",
       "5001",
       40,
       {"4 Zähleingänge 32 1-32+0 2-1-3 r0 g0", "2 Schalthandlungen 1 0-0+0 2-1-3 r0 g0",
        "3 Störungen 1 0-0+0 2-1-3 r0 g0", "5 AnalogEingänge 12 33-44+32 2-1-3 r0 g0"},
       4},
      {"MOD",
       "4001",
       16,
       {"0 Zählerstände 6 1-16+0 2-1-4 R0 G0", "2 Temperatur 2 0-0+0 2-1-3 r0 g0",
        "3 Temperatur 2 0-0+0 2-1-3 r0 g0", "2 Alarme 1 0-0+0 2-1-3 r0 g0"},
       4},
  };
  CollectorBasis basis;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.node);
    // With no rows the load returns -2, which is the only result that lets the built-in list be
    // saved.
    basis.Basis({"DELETE FROM HS_Dateien"});
    TolvTyp record;
    record.iernr = 1;
    record.IERTyp = c.type;
    record.KNOTENADR = c.node;
    record.AnzEing = c.inputs;
    Quelm_HS_DateienFestlegen(record);
    EXPECT_EQ(Entries(record), c.entries);
    EXPECT_EQ(StoredRows().size(), c.saved);
  }
}

// Rows in the table replace the built-in list outright, and entry places after the loaded ones are
// set free.
TEST(MemoryFileCatalogueTest, StoredRowsWinAndAFailedLoadSavesNothing) {
  CollectorBasis basis;
  basis.Basis(
      {"INSERT INTO HS_Dateien (LTolvNr, HS_Nr, HS_DName, HS_AnzDaten, HS_SpalteTm, "
       "HS_SpalteSpPlatzNr, HS_SpalteStartEing, HS_AnzEing, HS_BefRead, HS_BefInfo, "
       "HS_EingOffset, HS_EingVon, HS_EingBis) "
       "VALUES (1, 9, 'Eigene', 100, 5, 6, 7, 3, 'r9', 'g9', 0, 1, 3)"});
  TolvTyp record;
  record.iernr = 1;
  record.IERTyp = "Quelm";
  record.AnzEing = 16;
  record.HS_Datei[1].HS_DName = "alt";
  Quelm_HS_DateienFestlegen(record);
  EXPECT_EQ(Entries(record), std::vector<std::string>{"9 Eigene 3 1-3+0 5-6-7 r9 g9"});
  // FreeEntry clears the name and read command but sets the info command to "g", not "g0".
  EXPECT_EQ(record.HS_Datei[1].HS_DName, "");  // set free
  EXPECT_EQ(record.HS_Datei[1].HS_BefInfo, "g");
  EXPECT_EQ(StoredRows(), std::vector<std::string>{"9 Eigene r9 g9"});

  // A row that cannot be read: the built-in list serves, the stored row stays.
  basis.Basis({"UPDATE HS_Dateien SET HS_EingVon = 300 WHERE LTolvNr = 1"});
  TolvTyp other;
  other.iernr = 1;
  other.IERTyp = "Quelm";
  other.AnzEing = 16;
  Quelm_HS_DateienFestlegen(other);
  // With no node address only the QUELM rule applies, giving two files.
  EXPECT_EQ(other.HS_AnzDateien, 2);
  EXPECT_EQ(other.HS_Datei[1].HS_DName, "Schalthandlungen");
  EXPECT_EQ(StoredRows(), std::vector<std::string>{"9 Eigene r9 g9"});
}

// A save that fails half-way keeps the rows stored before: the delete and the inserts commit
// together or not at all.
TEST(MemoryFileCatalogueTest, AFailedSaveKeepsTheStoredRows) {
  CollectorBasis basis;
  basis.Basis(
      {"INSERT INTO HS_Dateien (LTolvNr, HS_Nr, HS_DName, HS_AnzDaten, HS_SpalteTm, "
       "HS_SpalteSpPlatzNr, HS_SpalteStartEing, HS_AnzEing, HS_BefRead, HS_BefInfo, "
       "HS_EingOffset, HS_EingVon, HS_EingBis) "
       "VALUES (1, 9, 'Eigene', 100, 5, 6, 7, 3, 'r9', 'g9', 0, 1, 3)",
       // Two entries of one number cannot both be stored.
       "CREATE UNIQUE INDEX hs_nr_once ON HS_Dateien (LTolvNr, HS_Nr)"});
  TolvTyp record;
  record.iernr = 1;
  record.HS_AnzDateien = 2;
  record.HS_Datei[0].HS_Nr = 0;
  record.HS_Datei[0].HS_DName = "Neu";
  record.HS_Datei[1].HS_Nr = 0;
  record.HS_Datei[1].HS_DName = "Doppelt";
  // Both entries carry number 0, so the second insert breaks the unique index; rolling back also
  // undoes the delete, and row 9 stays.
  EXPECT_EQ(Quelm_HS_DateienSpeichernInTbl(adobasis, record), -1);
  EXPECT_EQ(StoredRows(), std::vector<std::string>{"9 Eigene r9 g9"});

  record.HS_Datei[1].HS_Nr = 1;
  // With distinct numbers the save replaces row 9, and the empty commands are stored as r0 and g0.
  EXPECT_EQ(Quelm_HS_DateienSpeichernInTbl(adobasis, record), 0);
  EXPECT_EQ(StoredRows(), (std::vector<std::string>{"0 Neu r0 g0", "1 Doppelt r0 g0"}));
}

}  // namespace
}  // namespace orvo
