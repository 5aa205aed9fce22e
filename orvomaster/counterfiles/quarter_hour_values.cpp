/*
 * Turns a meter's stored values into quarter-hour consumption arrays in one of two ways.
 * RB_15MinWerteAusSerie reads the header of a 15-minute ring file and picks the divisor. It then
 * hands off to Scan, which searches the ring near the period's start and walks forward, adding
 * scaled samples. RB6_ViertelstundenAusZaehler instead reads an RB6 counter file's readings, fills
 * gaps, puts them on the 900 s raster and adds the differences between readings. Both add into the
 * caller's array, with element 0 as the start, and report failures through return codes and
 * LetzterFehler.
 */
#include "orvomaster/counterfiles/quarter_hour_values.h"

#include <exception>

#include "orvomaster/counterfiles/data_file_period.h"
#include "orvomaster/counterfiles/file_lock.h"
#include "orvomaster/counterfiles/p15_record.h"
#include "orvomaster/counterfiles/p15_search.h"
#include "orvomaster/counterfiles/quarter_hour_raster.h"
#include "orvomaster/counterfiles/rb6_readers.h"
#include "orvomaster/counterfiles/record_file.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/foundation/vb_division.h"
#include "platform/fs/path_map.h"
#include "platform/ui/beep.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/arithmetic.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"
#include "platform/vb/vb_date.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// The text of a date value as CStr writes it.
std::string DatumText(int32_t tm) { return vb::CStr(TmToDate(tm)); }

// The ring scan once the header is read; raises on a failed read or a division by zero.
int32_t Scan(const std::string& pfad, const Header15p& header, int32_t neuester, int32_t aeltester,
             double divisor, const ZaehlerQuelle& quelle, int32_t& startTm, int32_t& endTm,
             std::vector<double>& werte) {
  const int32_t start0 = startTm;
  // An interval of 0 in the header is read as 15 minutes.
  const int32_t intervall = header.IntervallMin == 0 ? 15 : header.IntervallMin;
  // This is the number of slots from the newest sample back to the start. For example, with start
  // T0, newest T0 + 3600 and interval 15: 3600 / 60 / 15 = 4.
  const int64_t zurueck =
      static_cast<int64_t>(vb::Round((double(neuester) - startTm) / 60.0 / intervall));
  // A start that rounds to after the newest sample leaves nothing to read.
  if (zurueck < 0) return -2;
  // The ring search begins 100 slots before the estimated start slot. If that falls below 1, it
  // wraps to the same distance counted back from the ring's end.
  int64_t p0 = header.PosNeu - zurueck - 100;
  if (p0 < 1) p0 = header.AnzWerte + header.PosNeu - zurueck - 100;
  // A p0 between the newest slot and Back is moved to Back.
  if (header.PosNeu < p0 && p0 < header.Back) p0 = header.Back;

  // The window is shifted by half a quarter hour. Start T0 with end T0 + 3600 becomes T0 + 450 ..
  // T0 + 4049, and the end is then cut to the newest Tm.
  startTm += 450;
  endTm += 449;
  if (startTm < aeltester) return -2;
  if (endTm > neuester) endTm = neuester;

  const std::string nativ = platform::fs::ResolvePath(pfad);
  DateiSperre sperre(nativ);
  if (!sperre.Gesperrt()) return -2;
  RecordFile datei;
  datei.Open(nativ, false);
  // The loop increments before it reads, so it starts one slot before the position found.
  int64_t slot = RB_15pSuchePosTm(datei, p0, header.AnzWerte, header.PosNeu, startTm, -1000) - 1;
  // Coming back to this slot means the scan has gone once round the ring.
  const int64_t marke = slot;
  // The read limit depends on the period length. For example, T0 + 450 .. T0 + 3600 gives 3150 /
  // 900 = 3, so 100 reads; ten or more quarter hours allow a whole ring of reads.
  const int64_t grenze = (endTm - startTm) / 900 < 10 ? 100 : header.AnzWerte;

  int32_t letzter = start0;
  int32_t nullen = 0;
  int64_t lesungen = 0;
  int32_t index = 0;
  // letzter holds the Tm of the slot just read. The first slot past the end is read but not added,
  // and it stops the loop. nullen counts every slot with Tm 0, not just consecutive ones.
  while (letzter <= endTm && nullen < 117) {
    platform::ui::DoEvents();
    ++lesungen;
    ++slot;
    if (slot == marke) break;
    // The wrap comes after the turn check and before the read, so slot AnzWerte is never read.
    if (slot >= header.AnzWerte) slot = 0;
    const Slot15p probe = SlotLesen(datei, header, slot);
    letzter = probe.Tm;
    if (probe.Tm == 0) ++nullen;
    if (startTm <= probe.Tm && probe.Tm <= endTm) {
      int32_t von = start0;
      // The index is counted from the unshifted start. A sample at T0 + 900 goes to element 1.
      index = MessperiodeAbStart(vb::Variant(probe.Tm), von, 900, 900);
      // An index outside the array ends the scan with code 0, and what was added so far stays.
      if (index < 0 || index >= static_cast<int32_t>(werte.size())) break;
      // VbGeteilt raises on a zero impulse or divisor, and RB_15MinWerteAusSerie catches it as -2.
      werte[index] +=
          VbGeteilt(VbGeteilt(probe.Wert * quelle.faktor, quelle.impulse), divisor) + quelle.offset;
    }
    if (lesungen > grenze) {
      // After the limit, the scan ends with 0 if some element past 0 was written; otherwise it
      // returns -8.
      if (index > 0) break;
      return -8;
    }
  }
  return 0;
}

}  // namespace

int32_t RB_15MinWerteAusSerie(const std::string& pfad, const ZaehlerQuelle& quelle,
                              int32_t& startTm, int32_t& endTm, std::vector<double>& werte) {
  // Until the header is read, any exception yields -1.
  int32_t code = -1;
  try {
    Header15p header;
    int32_t neuester = 0;
    int32_t aeltester = 0;
    if (RB_HeaderLesen(pfad, header, neuester, aeltester) != 0) return -1;
    // The divisor is 100 for virtual meters (iernr -1) or for any path containing ".15p" in any
    // case, and 1 otherwise.
    const double divisor =
        (quelle.iernr == -1 || vb::UCase(pfad).find(".15P") != std::string::npos) ? 100 : 1;
    // From here on, a thrown failure reports -2.
    code = -2;
    return Scan(pfad, header, neuester, aeltester, divisor, quelle, startTm, endTm, werte);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    platform::ui::Beep();
    return code;
  }
}

int32_t RB6_ViertelstundenAusZaehler(const ZaehlerTyp& zaehler, double divisor, int32_t vonTm,
                                     int32_t bisTm, std::vector<double>& werte) {
  try {
    vb::VbDate erstes;
    vb::VbDate letztes;
    if (RB_DateiVonBisDatum(zaehler.DatenDatei, erstes, letztes) != 0) return -2;
    int32_t von = vonTm;
    int32_t bis = bisTm;
    int32_t erster = zaehler.DatenTmVon;
    int32_t letzter = zaehler.DatenTmBis;
    // A result of 4 means the requested period does not overlap the meter's data.
    if (RB_ZeitraumVergleichen(von, bis, erster, letzter) == 4) {
      LogSchreiben("**************** " + zaehler.DatenDatei + " ****************", "", true,
                   "yymmdd");
      LogSchreiben("Fehler RB6_ReadPeakDatenTGVirtuell Benötigt TmFrom " + DatumText(vonTm) +
                       "  TmTo" + DatumText(bisTm),
                   "", true, "yymmdd");
      LogSchreiben("Zähler Daten vorhanden RBTmVon " + DatumText(zaehler.DatenTmVon) + "  RBTmBis" +
                       DatumText(zaehler.DatenTmBis),
                   "", true, "yymmdd");
      LetzterFehler = "Für den benötigten Zeitraum sind keine Daten vorhanden";
      return -99;
    }
    LetzterFehler = "";
    // RB6_WerteLesen takes the bounds by reference and may move them. The copies keep vonTm and
    // bisTm unchanged for the raster and the slot index.
    int32_t vonKopie = vonTm;
    int32_t bisKopie = bisTm;
    WerteFeld feld;
    const int32_t rc =
        RB6_WerteLesen(zaehler.lznr, vonKopie, bisKopie, feld, 900, zaehler.TaGemessen, "");
    if (rc != 0) {
      LetzterFehler += " RB6_WerteLesen : Lznr=" + std::to_string(zaehler.lznr) +
                       " [rc=" + std::to_string(rc) + "] ";
      LogSchreiben(LetzterFehler + " " + TmToText(vonKopie) + " " + TmToText(bisKopie), "", true,
                   "yymmdd");
      return -3;
    }
    int32_t intervall = 900;
    int32_t start = vonKopie;
    RB_RohDatenAuffuellenMitRecordset(feld, intervall, start);
    WerteFeld raster;
    // The raster covers vonTm .. bisTm at 900 s. Row 0 gives the base reading that the first
    // difference uses.
    RB_RasterNaechsteWerte(feld, raster, vonTm, bisTm, 900);
    const int32_t letzteStelle = static_cast<int32_t>(werte.size()) - 1;
    for (int32_t i = 1; i <= raster.LetzteZeile(); ++i) {
      // Only rows with a positive column 3 add anything; other rows are passed over.
      if (raster(3, i) > 0) {
        const int32_t slot =
            MessperiodeAbStart(vb::Variant(static_cast<double>(raster(0, i))), vonTm, 900, 900);
        // Raising error 9 is caught below and gives -10, but slots already added stay in the
        // array.
        if (slot < 0 || slot > letzteStelle) vb::Raise(9);
        // For example, readings 5 then 12.25 with faktor 1, Impulse 1, divisor 100 and Offset 0
        // give (12.25 - 5) / 100 = 0.0725.
        const double x = VbGeteilt(VbGeteilt((raster(1, i) - raster(1, i - 1)) * zaehler.faktor,
                                             zaehler.Impulse),
                                   divisor) +
                         zaehler.Offset;
        if (x < 0) {
          // A negative result overwrites the slot with 0 and drops anything already added there.
          werte[slot] = 0;
        } else {
          werte[slot] += x;
        }
      }
      // Checked after processing, so rows past the array's last index stop the loop.
      if (i > letzteStelle) break;
    }
    return 0;
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    return -10;
  }
}

}  // namespace orvo
