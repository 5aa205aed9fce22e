/*
 * Runs the list window's per-meter commands on data files. The commands that change files or
 * compute first build a VbzBelegung and ask Belegt, keeping it until they return. Those that touch
 * a file then check its path with VbzDateiErlaubt and pick the file routine by what the upper-case
 * name contains (".ORVO", ".15P", ".DAT"). Exceptions from those routines are mostly caught and
 * left in LetzterFehler instead of raised. VbzTeilDetailsLaden fills the shared AktZaehler as it
 * reads.
 */
#include "orvomaster/virtualmeters/list_commands.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "orvomaster/counterfiles/data_file_period.h"
#include "orvomaster/counterfiles/p15_gaps.h"
#include "orvomaster/counterfiles/p15_rebuild.h"
#include "orvomaster/counterfiles/rb6_append.h"
#include "orvomaster/counterfiles/rb6_csv_export.h"
#include "orvomaster/counterfiles/rb6_reset.h"
#include "orvomaster/counterfiles/state.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/file_services.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/string_ops.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/masterdata/meter_load_ado.h"
#include "orvomaster/masterdata/reading_lookup.h"
#include "orvomaster/virtualmeters/list_computation.h"
#include "orvomaster/virtualmeters/period_computation.h"
#include "orvomaster/virtualmeters/state.h"
#include "platform/fs/file_system.h"
#include "platform/fs/path_map.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace fs = std::filesystem;
namespace vb = platform::vb;

namespace {

bool Enthaelt(const std::string& text, const char* teil) {
  return text.find(teil) != std::string::npos;
}

// The folder `ordner` (a stored path) as a normalised native path; empty when not set.
fs::path Ordner(const std::string& ordner) {
  // An unset folder gives an empty path, and Innerhalb treats an empty path as holding nothing.
  if (ordner.empty()) return {};
  std::error_code fehler;
  // weakly_canonical collapses ".." before the comparison, so "DB\..\..\x" is judged by where it
  // really leads. Any error makes the folder empty, which refuses every file.
  fs::path pfad = fs::weakly_canonical(fs::absolute(platform::fs::ResolvePath(ordner)), fehler);
  return fehler ? fs::path() : pfad;
}

bool Innerhalb(const fs::path& datei, const fs::path& ordner) {
  if (ordner.empty()) return false;
  // Examples with folder /db: /db/a.15p gives "a.15p" and is accepted; /tmp/x gives "../tmp/x" and
  // is refused; /db itself gives "." and is refused. Paths that cannot be related give an empty
  // path and are refused.
  const fs::path relativ = datei.lexically_relative(ordner);
  return !relativ.empty() && *relativ.begin() != ".." && relativ != ".";
}

// True when the mark was not obtained, with LetzterFehler set to kVbzBelegt. Callers keep
// `belegung` alive to their end, so their checks and file work run under the mark.
bool Belegt(const VbzBelegung& belegung) {
  if (belegung.Erhalten()) return false;
  LetzterFehler = kVbzBelegt;
  return true;
}

std::string TarifText(int32_t tarif) {
  // A tariff outside 0 to 255 does not fit the uint8_t that the unit lookup takes, so 300 gives
  // "300 []" without a lookup.
  if (tarif < 0 || tarif > 255) return std::to_string(tarif) + " []";
  uint8_t nummer = static_cast<uint8_t>(tarif);
  const vb::Variant einheit = ADO_GetTaEinheit(nummer);
  // An empty unit still yields brackets: tariff 3 gives "3 []".
  return std::to_string(tarif) + " [" + (einheit.IsEmpty() ? "" : vb::CStr(einheit)) + "]";
}

}  // namespace

bool VbzDateiErlaubt(const std::string& pfad) {
  // Wildcards are refused before any path is resolved, so a pattern never reaches the folder
  // check.
  if (pfad.empty() || pfad.find_first_of("*?") != std::string::npos) {
    LetzterFehler = "Datei nicht erlaubt : " + pfad;
    return false;
  }
  std::error_code fehler;
  const fs::path datei =
      fs::weakly_canonical(fs::absolute(platform::fs::ResolvePath(pfad)), fehler);
  // A canonicalisation error refuses the file even when it is inside a folder.
  if (!fehler && (Innerhalb(datei, Ordner(DBPath)) || Innerhalb(datei, Ordner(DatenPath)))) {
    return true;
  }
  LetzterFehler = "Datei nicht erlaubt : " + pfad;
  return false;
}

bool VbzZeileBerechnen(VbzListenZeile& zeile, VbzAuswahl& auswahl, ScriptControl& ScriptControl1) {
  const VbzBelegung belegung;
  if (Belegt(belegung)) return false;
  std::string formel;
  int32_t lznr = 0;
  std::string teile;
  // Fills formel, lznr and teile from the row. An lznr of 0 means the row names no meter: true is
  // returned and nothing is computed.
  VBZ_In_GridEintragen(zeile, auswahl, formel, lznr, teile);
  if (lznr == 0) return true;
  // The row as taken: whatever the derivation or a later click does, the results go here.
  const VbzAuftrag auftrag{zeile.DName, lznr, formel, teile};
  std::string dateiName = auswahl.AktVBZDateiName;
  // The derivation may change the file name, so the changed name is written back to auswahl.
  VerfuegbarePeakzeitraeumeEintragen(dateiName, auswahl, lznr);
  auswahl.AktVBZDateiName = dateiName;
  const VbzZeitraum& z = auswahl.zeitraum;
  // Restarting 1800 s before the stored end recomputes the last two slots. A stored end of T gives
  // von = T - 1800; with nothing stored, von is the needed start or 0.
  int32_t von = z.vorhandenBis ? *z.vorhandenBis - 1800 : z.benoetigtVon.value_or(0);
  int32_t bis = z.benoetigtBis.value_or(0);
  // Rounded down to a quarter hour: 4950 becomes 4500.
  von = (von / 900) * 900;
  bis = (bis / 900) * 900;
  // The span is capped at 5000 slots: from kT0 + 4500 it ends at kT0 + 4500 + 4,500,000, as the
  // test expects.
  if (VbzSlotAnzahl(von, bis) > kVbzSlotsProDurchlauf) bis = von + 900 * kVbzSlotsProDurchlauf;
  // The row's file is checked only after the derivation. A refused file skips the computation, but
  // the result is still true, with LetzterFehler naming the file.
  if (VbzDateiErlaubt(auftrag.DName)) VBZ_PeakBerechnen(auftrag, von, bis, ScriptControl1);
  return true;
}

std::string VbzDateiNamenEintragen(VbzListe& liste) {
  std::string letzte;
  for (VbzListenZeile& zeile : liste) {
    const int32_t lznr = vb::CLng(vb::Variant(ZellenWert(zeile.LZNR)));
    ZaehlerTyp zaehler;
    // A row whose meter is not found keeps its previous DName and DatenVonBis, and does not change
    // `letzte`.
    if (ADO_ZaehlerGetDaten(adobasis, vb::Variant(lznr), zaehler) < 0) continue;
    letzte = zaehler.DatenDatei;
    zeile.DName = zaehler.DatenDatei;
    Header15p header;
    int32_t letzter = 0, erster = 0;
    // A header that cannot be read clears the period; otherwise it becomes "first - last" as
    // dates.
    if (RB_HeaderLesen(zaehler.DatenDatei, header, letzter, erster) != 0) {
      zeile.DatenVonBis.clear();
    } else {
      zeile.DatenVonBis = vb::CStr(TmToDate(erster)) + " - " + vb::CStr(TmToDate(letzter));
    }
  }
  return letzte;
}

std::optional<VbzDumpErgebnis> VbzDateiDump(const std::string& datei) {
  if (!VbzDateiErlaubt(datei)) return std::nullopt;
  VbzDumpErgebnis ergebnis;
  std::string pfad = datei;
  int32_t von = 0, bis = 0;
  // The kind is tested on the upper-case name, so ".orvo" and ".ORVO" both count as record files.
  if (Enthaelt(vb::UCase(datei), ".ORVO")) {
    ergebnis.datensatzDatei = true;
    ergebnis.csvName = datei;
    // csvName is only derived from the input name for display: "zaehler.orvo" becomes
    // "zaehler.csv".
    ReplaceText(ergebnis.csvName, ".orvo", ".csv", 1000);
    std::string ziel;
    try {
      // If the export throws, the result is still returned as a record file, with an empty count
      // and the error in LetzterFehler.
      ergebnis.anzahl = RB6_DateiAlsCSVExportieren(pfad, ziel, von, bis, 900, true);
    } catch (const std::exception& e) {
      LetzterFehler = e.what();
    }
    return ergebnis;
  }
  std::string ziel;
  try {
    // Every other name is exported as text; its result has datensatzDatei false and no count.
    RB_15pDateiAlsTextExportieren(pfad, ziel, von, bis);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
  }
  return ergebnis;
}

bool VbzDateiLoeschen(const std::string& datei, std::string& fehler) {
  const VbzBelegung belegung;
  // The busy text or the refusal text in LetzterFehler is copied into `fehler`, so the caller gets
  // one message either way.
  if (Belegt(belegung) || !VbzDateiErlaubt(datei)) {
    fehler = LetzterFehler;
    return false;
  }
  try {
    platform::fs::Kill(datei);
    return true;
  } catch (const vb::VbError& e) {
    fehler = e.Description();
  } catch (const std::exception& e) {
    fehler = e.what();
  }
  return false;
}

std::optional<int32_t> VbzDateiRuecksetzen(const std::string& datei, int32_t tm) {
  const VbzBelegung belegung;
  // The busy case returns empty, which tells it apart from the -1 of a refused file.
  if (Belegt(belegung)) return std::nullopt;
  if (tm == 0 || !VbzDateiErlaubt(datei)) return -1;
  const std::string gross = vb::UCase(datei);
  try {
    // ".ORVO" is tested first, so a name containing both ".15P" and ".ORVO" gets the record-file
    // reset.
    if (Enthaelt(gross, ".ORVO")) return RB6_Ruecksetzen(datei, tm, 900);
    if (Enthaelt(gross, ".15P") || Enthaelt(gross, ".DAT")) {
      std::string pfad = datei;
      int32_t tage = 1000;
      const vb::Variant rc = RB_15pRuecksetzen(pfad, tm, tage);
      // An empty Variant from the 15-minute reset counts as 0, meaning done.
      return rc.IsEmpty() ? 0 : vb::CLng(rc);
    }
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
  }
  // Other names and thrown errors end here with -1.
  return -1;
}

bool Vbz15pAuffuellen(const std::string& datei, int32_t tm) {
  const VbzBelegung belegung;
  if (Belegt(belegung)) return false;
  // Because of short-circuiting, a name without ".15P" returns false without touching
  // LetzterFehler. A refused path sets it.
  if (!Enthaelt(vb::UCase(datei), ".15P") || !VbzDateiErlaubt(datei)) return false;
  try {
    RB_15pLueckenFuellen(datei, tm);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
  }
  // True even when the fill threw; the error is then only in LetzterFehler.
  return true;
}

bool VbzDatensatzDateiBeginnen(const std::string& datei, int32_t tm) {
  const VbzBelegung belegung;
  if (Belegt(belegung)) return false;
  if (!Enthaelt(vb::UCase(datei), ".ORVO") || !VbzDateiErlaubt(datei)) return true;
  if (IfExistFile(datei)) return true;
  try {
    std::string pfad = datei;
    // The first record carries time tm and value 0, as the test reads back (kT0, 0). Any failure
    // is swallowed and true is still returned.
    RB6_WertAnhaengen("", 0, tm, 0.0, 0, pfad, 1);
  } catch (const std::exception&) {
  }
  return true;
}

std::optional<VbzTeilDetails> VbzTeilDetailsLaden(int32_t lznr) {
  // Any nonzero lookup result counts as not found here, while VbzDateiNamenEintragen skips only
  // negative ones.
  if (ADO_ZaehlerGetDaten(adobasis, vb::Variant(lznr), AktZaehler) != 0) return std::nullopt;
  VbzTeilDetails details;
  details.eingang = std::to_string(AktZaehler.EingNr);
  details.taGem = TarifText(AktZaehler.TaGemessen);
  details.taBasis = TarifText(AktZaehler.BasisTarif);
  details.name = AktZaehler.ZName;
  details.datei = AktZaehler.DatenDatei;
  return details;
}

}  // namespace orvo
