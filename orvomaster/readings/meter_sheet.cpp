#include "orvomaster/readings/meter_sheet.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "orvomaster/acquisition/newest_readings.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/rb6_readers.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

constexpr const char* kKoepfe[] = {
    "Eing",      "lznr",       "Zählername", "Energie", "Daten Tabelle Zählerstände von",
    "Daten bis", "ZStand von", "ZStand bis", "Ta",      "DName"};

// The reading of the input's counter file at its first time TmVon: the file's first record
// when that is the one, else the record the search finds at exactly TmVon; "" when the file
// holds none there or cannot be read.
std::string ZStandVon(const TolvEing& eingang) {
  if (eingang.TmVon <= 0) return "";
  const std::string pfad = RB6_DateiName(DBPath, eingang.lznr, eingang.Tarif);
  RB6Header header;
  if (RB6_HeaderLesen(pfad, header) != 0) return "";
  if (header.Erster.Tm == eingang.TmVon) return vb::CStr(vb::Variant(header.Erster.Wert));
  int32_t gefundenTm = 0;
  int32_t pos = -1;
  double wert = 0;
  double vorher = 0;
  if (RB6_WertZuTmLesen(pfad, eingang.TmVon, gefundenTm, wert, pos, vorher) != 0) return "";
  if (gefundenTm != eingang.TmVon) return "";
  return vb::CStr(vb::Variant(wert));
}

// A Tm as the sheet shows it: its text when above 0, else nothing.
std::string Zeit(int32_t tm) { return tm > 0 ? TmToText(tm) : ""; }

}  // namespace

void ADO_ZaehlerInfoAnzeigen(TolvTyp& record, platform::ui::FlexGrid& grid) {
  grid.SetRows(2);
  grid.SetCols(10);
  grid.Clear();
  grid.SetRows(record.AnzEing + 1);
  for (int32_t c = 0; c < 10; ++c) grid.SetTextMatrix(0, c, kKoepfe[c]);
  if (ADO_Tolv_GetZaehlerMaxTm(record) != 0) return;
  const int32_t letzter = std::min<int32_t>(record.AnzEing, kMaxEingNr);
  for (int32_t i = 1; i <= letzter; ++i) {
    grid.SetTextMatrix(i, 0, "E" + std::to_string(i));
    const TolvEing& e = record.Eing[i];
    if (e.lznr == 0) continue;
    const std::string gruppe = ADO_GetTabellenFeld(adobasis, "TaGrp", "TAGRP_Nr",
                                                   vb::Variant(int32_t{e.tarifgrp}), "TaGrp_Name");
    grid.SetTextMatrix(i, 1, std::to_string(e.lznr));
    grid.SetTextMatrix(i, 2, e.Zname);
    grid.SetTextMatrix(i, 3, gruppe + "  " + std::to_string(e.tarifgrp));
    grid.SetTextMatrix(i, 4, Zeit(e.TmVon));
    grid.SetTextMatrix(i, 5, Zeit(e.PeakLastReadTm));
    grid.SetTextMatrix(i, 6, ZStandVon(e));
    grid.SetTextMatrix(i, 7, vb::CStr(vb::Variant(e.PeakLastReadZStand)));
    grid.SetTextMatrix(i, 8, std::to_string(e.Tarif));
    grid.SetTextMatrix(i, 9, "");
  }
}

}  // namespace orvo
