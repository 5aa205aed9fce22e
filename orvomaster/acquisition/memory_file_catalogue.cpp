#include "orvomaster/acquisition/memory_file_catalogue.h"

#include <string>

#include "orvomaster/acquisition/memory_file_table.h"
#include "orvomaster/database/state.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// Sets the fields every catalogue file has: record position in answer field 1, time in 2,
// values from 3.
void SetFile(TolvHSDatei& entry, uint8_t nr, const char* name, int32_t values) {
  entry.HS_Nr = nr;
  entry.HS_DName = name;
  entry.HS_SpalteSpPlatzNr = 1;
  entry.HS_SpalteTm = 2;
  entry.HS_SpalteStartEing = 3;
  entry.HS_AnzEing = values;
}

void SetInputs(TolvHSDatei& entry, int32_t von, int32_t bis, int32_t offset) {
  entry.HS_EingVon = static_cast<uint8_t>(von);
  entry.HS_EingBis = static_cast<uint8_t>(bis);
  entry.HS_EingOffset = offset;
}

// Entry 0 as the counter file of a station: all inputs of the collector.
void BaseCounterFile(TolvTyp& record) {
  SetFile(record.HS_Datei[0], 4, "Zähleingänge", record.AnzEing);
  SetInputs(record.HS_Datei[0], 1, record.AnzEing, 0);
}

// The list every collector starts from: one counter file as a logger lays it out.
void PlainDefault(TolvTyp& record) {
  TolvHSDatei& entry = record.HS_Datei[0];
  record.HS_AnzDateien = 1;
  entry.HS_Nr = 0;
  entry.HS_DName = "Zähleingänge";
  entry.HS_BefRead = "r0";
  entry.HS_BefInfo = "g0";
  entry.HS_SpalteSpPlatzNr = 1;
  entry.HS_SpalteTm = 3;
  entry.HS_SpalteStartEing = 4;
  entry.HS_AnzEing = record.AnzEing;
  entry.HS_EingVon = 1;
  entry.HS_EingBis = 17;
}

bool Contains(const std::string& text, const char* part) { return vb::InStr(text, part) > 0; }

// The layouts of the station types; each rule that matches rewrites what it names, so the
// last matching rule decides.
void ApplyStationRules(TolvTyp& record) {
  const std::string node = record.KNOTENADR.str();
  const double node_number = vb::Val(node);
  const std::string type = vb::UCase(record.IERTyp);
  auto& files = record.HS_Datei;

  if (node == "3112") {
    record.HS_AnzDateien = 1;
    BaseCounterFile(record);
  }
  if (node == "8031" || node == "8041") {
    record.HS_AnzDateien = 2;
    BaseCounterFile(record);
    SetFile(files[1], 2, "Schalthandlungen", 1);
  }
  if (node == "8101" || node == "8102") {
    record.HS_AnzDateien = 3;
    BaseCounterFile(record);
    SetFile(files[1], 2, "Schalthandlungen", 1);
    SetFile(files[2], 3, "Statuseingänge", 1);
  }
  if (node_number == 5001 || node_number == 9004) {
    record.HS_AnzDateien = 4;
    SetFile(files[0], 4, "Zähleingänge", 32);
    SetInputs(files[0], 1, 32, 0);
    SetFile(files[1], 2, "Schalthandlungen", 1);
    SetFile(files[2], 3, "Störungen", 1);
    SetFile(files[3], 5, "AnalogEingänge", 12);
    SetInputs(files[3], 33, 44, 32);
  }
  if (node_number >= 9001 && node_number <= 9003) {
    record.HS_AnzDateien = 7;
    SetFile(files[0], 4, "Zähleingänge", 32);
    SetInputs(files[0], 1, 32, 0);
    SetFile(files[1], 2, "Schalthandlungen", 1);
    SetFile(files[2], 3, "Störungen", 1);
    SetFile(files[3], 5, "AnalogEingänge", 12);
    SetInputs(files[3], 149, 160, 148);
    SetFile(files[4], 6, "BetrH", 64);
    SetInputs(files[4], 65, 128, 64);
    SetFile(files[5], 7, "Mbus_Werte", 20);
    SetInputs(files[5], 129, 148, 128);
    SetFile(files[6], 8, "Alarme", 32);
  }
  if (node == "4001") {
    record.HS_AnzDateien = 4;
    SetFile(files[0], 0, "Zählerstände", 6);
    SetInputs(files[0], 1, record.AnzEing, 0);
    files[0].HS_SpalteStartEing = 4;
    files[0].HS_BefRead = "R0";
    files[0].HS_BefInfo = "G0";
    SetFile(files[1], 2, "Temperatur", 2);
    SetFile(files[2], 3, "Temperatur", 2);
    // Stored lists of these stations carry the alarm file under number 2 as well.
    SetFile(files[3], 2, "Alarme", 1);
  }
  if (record.AnzEing == 8 || Contains(type, "QUELM") || Contains(type, "LIGHT") ||
      Contains(type, "ECO")) {
    record.HS_AnzDateien = 2;
    BaseCounterFile(record);
    SetFile(files[1], 2, "Schalthandlungen", 9);
    SetInputs(files[1], 1, 9, 0);
  }
}

}  // namespace

void Quelm_HS_DateienFestlegen(TolvTyp& record) {
  int32_t loaded = Quelm_HS_DateienLadenAusTbl(adobasis, record);
  if (loaded > 0) return;

  PlainDefault(record);
  if (record.KNOTENADR.str() == "7501") {
    record.HS_AnzDateien = 2;
    SetFile(record.HS_Datei[0], 4, "Zähleingänge", record.AnzEing);
    SetFile(record.HS_Datei[1], 2, "Schalthandlungen", 1);
    SetInputs(record.HS_Datei[1], 1, record.AnzEing, record.HS_Datei[1].HS_EingOffset);
    return;
  }
  const std::string type = vb::UCase(record.IERTyp);
  if (Contains(type, "QUELM") || Contains(type, "MULTI") || Contains(type, "MOD") ||
      Contains(type, "KESK08 MB")) {
    record.HS_AnzDateien = 1;
    BaseCounterFile(record);
    ApplyStationRules(record);
  }
  // A list that could not be read is not replaced: saving deletes the stored rows first.
  if (loaded == -2) Quelm_HS_DateienSpeichernInTbl(adobasis, record);
}

}  // namespace orvo
