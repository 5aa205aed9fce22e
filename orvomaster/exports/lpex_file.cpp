/*
 * Writes the LPEX V3.0 load-profile file for one day. LPEX_CreateDatei reads the meter list and,
 * for each meter, gets its values in the day window from MeterWerte and its thirteen customer
 * texts from LpexTexte. LPEXGettxt joins these into a line. Output goes through a ReplacementFile
 * that is opened only when the first line is ready, with the path and column line from
 * LPEX_GetDateiName, and committed only at the end. The code uses the shared connections adobasis
 * and rohdaten, the folder DatenPath, and LetzterFehler for error text.
 */
#include "orvomaster/exports/lpex_file.h"

#include <exception>
#include <optional>
#include <vector>

#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/file_services.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/db/recordset.h"
#include "platform/fs/file_system.h"
#include "platform/fs/path_map.h"
#include "platform/text/replacement_file.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"

namespace orvo {

namespace vb = platform::vb;

// These headings match, field for field, the order in which LPEXGettxt joins a line.
const char* const kLpexKopfzeile =
    "Datum;Zeit;Kundennummer;Kundenname;eindeutigeKDNr;GEId;GEKANr;KALINr;Linie;"
    "eindeutigeLINr;ZPB;Kennzahl;Einheit;Wandlerfaktor;MPDauer;Werte";

namespace {

// The thirteen LPEXV3 texts of a meter line, in the order of the column line.
constexpr const char* kLpexTexte[13] = {
    "Kundennummer",   "Kundenname", "eindeutigeKDNr", "GEId",    "GEKANr",        "KALINr", "Linie",
    "eindeutigeLINr", "ZPB",        "Kennzahl",       "Einheit", "Wandlerfaktor", "MPDauer"};

// A field's value as text; Null and Empty give "".
std::string FeldText(const vb::Variant& value) {
  // Used for every LPEXV3 text and for ZQUELLE, so a Null column becomes an empty field rather
  // than an error.
  if (value.IsNull() || vb::IsEmpty(value)) return "";
  return vb::CStr(value);
}

// The date part of a date text as a date at 00:00.
vb::VbDate Tagesbeginn(vb::VbDate tag) {
  // Drops the time of day. The window offsets in LPEX_CreateDatei are counted from this 00:00.
  return vb::DateSerial(vb::Year(tag), vb::Month(tag), vb::Day(tag));
}

// The value part of one meter ("v;W;v;W…"), with the date and hour of its first row; nullopt
// when the raw table cannot be read or has no rows in the window.
struct Werte {
  // The date of the first row in the window, as dd.mm.yy. The time field only ever holds that
  // row's hour, as "hh:00:00".
  std::string datum;
  std::string zeit;
  std::string text;
};
std::optional<Werte> MeterWerte(const std::string& zquelle, int32_t eingnr, double faktor,
                                int32_t von, int32_t bis) {
  // The table name is checked before it is put into the SQL text. Any other name makes the meter
  // give no line.
  if (!IsRawTableName(zquelle)) return std::nullopt;
  try {
    std::string sql = "SELECT * FROM " + QuotedRawTableName(zquelle, EngineTypeOf(rohdaten)) +
                      " WHERE TM >= " + std::to_string(von) + " AND TM <= " + std::to_string(bis) +
                      " ORDER BY tm";
    platform::db::Recordset rs;
    if (!ADO_GetRecordset(rohdaten, rs, sql)) return std::nullopt;
    const std::string spalte = RawValueColumn(eingnr);
    Werte werte;
    bool erste = true;
    while (!rs.Eof()) {
      vb::Variant wert = rs.Fields(spalte).Value();
      std::string produkt;
      // A Null raw value leaves an empty value but still adds its ";W" pair. For example, raw 2,
      // Null, 3 with factor 1 give "2;W;;W;3;W". Numbers use the text form vb::CStr gives, such as
      // "2,5" in the tests.
      if (!wert.IsNull()) produkt = vb::CStr(vb::Variant(vb::CDbl(wert) * faktor));
      // Only the first row sets the date and hour of the line. Every later row just appends its
      // pair.
      if (erste) {
        int32_t tm = vb::CLng(rs.Fields("TM").Value());
        vb::VbDate zeit = vb::CDate(TmToDate(tm));
        werte.datum = vb::Format(zeit, "dd.mm.yy");
        werte.zeit = vb::Format(zeit, "hh") + ":00:00";
        werte.text = produkt + ";W";
        erste = false;
      } else {
        werte.text += ";" + produkt + ";W";
      }
      rs.MoveNext();
    }
    // Each row adds at least ";W", so the text is empty only when the window had no rows.
    if (werte.text.empty()) return std::nullopt;
    return werte;
  } catch (const std::exception&) {
    // A missing input column or a failing read: the meter gets no line.
    return std::nullopt;
  }
}

// The thirteen LPEXV3 texts of meter `lznr`; nullopt without a row.
std::optional<std::vector<std::string>> LpexTexte(int32_t lznr) {
  try {
    std::string sql = "select * from LPEXV3 where lznr = " + std::to_string(lznr);
    platform::db::Recordset rs;
    // A query that returns no row (Eof) means this meter has no LPEXV3 entry and gets no line.
    if (!ADO_GetRecordset(adobasis, rs, sql) || rs.Eof()) return std::nullopt;
    std::vector<std::string> texte;
    // A column missing from LPEXV3 throws inside this loop and is caught below as nullopt.
    for (const char* name : kLpexTexte) texte.push_back(FeldText(rs.Fields(name).Value()));
    return texte;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

vb::Variant LPEX_GetDateiName(const vb::Variant& dt, const std::string& orvoDatenPath,
                              std::string& header, bool /*pathAnlegen*/) {
  // The header is set before the date check, so callers get it even when the result is "".
  header = kLpexKopfzeile;
  if (!vb::IsDate(dt)) return vb::Variant(std::string());
  const vb::VbDate tag = vb::CDate(dt);
  // Example: 08.12.2026 07:00 in folder F gives "F" + "LPEX\LPEXV3_Zuman26120807.txt".
  const std::string pfad = orvoDatenPath + "LPEX\\LPEXV3_Zuman" + vb::Format(tag, "yymmdd") +
                           vb::Format(tag, "hh") + ".txt";
  if (!IfExistFile(pfad)) {
    try {
      platform::fs::MkDir(orvoDatenPath + "LPEX");
    } catch (const std::exception&) {
      // An existing folder, as the design expects.
    }
  }
  return vb::Variant(pfad);
}

vb::Variant LPEXGettxt(const std::string& datum, const std::string& zeit,
                       const std::string& kundennummer, const std::string& kundenname,
                       const std::string& eindeutigeKDNr, const std::string& geid,
                       const std::string& gekaNr, const std::string& kaliNr,
                       const std::string& linie, const std::string& eindeutigeLINr,
                       const std::string& zpb, const std::string& kennzahl,
                       const std::string& einheit, const std::string& wandlerfaktor,
                       const std::string& mpDauer, const std::string& werte) {
  std::string zeile;
  // Each of the fifteen fixed fields is followed by ";" and the value part comes last without one,
  // giving the sixteen columns of kLpexKopfzeile.
  for (const std::string* teil :
       {&datum, &zeit, &kundennummer, &kundenname, &eindeutigeKDNr, &geid, &gekaNr, &kaliNr, &linie,
        &eindeutigeLINr, &zpb, &kennzahl, &einheit, &wandlerfaktor, &mpDauer}) {
    zeile += *teil + ";";
  }
  return vb::Variant(zeile + werte);
}

vb::Variant LPEX_CreateDatei(std::string& tag, std::string& dName, bool gasTag) {
  // A tag that is not a date returns -1 before anything is read, and the tag is left unchanged.
  if (!vb::IsDate(vb::Variant(tag))) return vb::Variant(int32_t{-1});
  vb::VbDate datum = vb::CDate(vb::Variant(tag));
  int32_t basis = 0;
  if (gasTag) {
    // From 00:00 to 06:59 a time belongs to the gas day that started the day before. Example:
    // "09.12.2026 00:15:00" becomes 08.12.2026, and that date is written back to the caller's tag.
    if (vb::Hour(datum) < 7) {
      datum = vb::DateAdd("d", -1, datum);
      tag = vb::CStr(vb::Variant(datum));
    }
    // Starting from 06:00 (21600 s) of the gas day, the window below runs from 07:00 to 06:00 of
    // the next day. Without gasTag, the same offsets give 01:00 up to 24:00.
    basis = DateToTm(vb::Variant(Tagesbeginn(datum))) + 21600;
  } else {
    basis = DateToTm(vb::Variant(Tagesbeginn(datum)));
  }
  const int32_t von = basis + 3600;
  const int32_t bis = basis + 86400;

  platform::db::Recordset zaehler;
  std::string sql =
      " SELECT  DISTINCTROW zaehler.LZNR, zaehler.STUFE, zaehler.ZQUELLE, zaehler.ZNR, "
      "zaehler.ZNAME, zaehler.EINGNR, zaehler.FAKTOR, zaehler.IMPULSE, zaehler.OFFSET"
      " from Zaehler where ((Zaehler.stufe >= 1)) order by zaehler.ZQUELLE;";
  try {
    // A failed or throwing read of the meter list ends the call with -1 before any file exists.
    if (!ADO_GetRecordset(adobasis, zaehler, sql)) return vb::Variant(int32_t{-1});
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    return vb::Variant(int32_t{-1});
  }

  platform::text::ReplacementFile datei;
  std::string pfad;
  int32_t zeilen = 0;
  // Every line ends in CR LF. The lambda returns the write result so that each caller can stop on
  // failure.
  auto schreibe = [&datei](const std::string& zeile) { return datei.Write(zeile + "\r\n"); };
  while (!zaehler.Eof()) {
    // Pending UI events are handled once per meter, since the loop can run through many raw
    // tables.
    platform::ui::DoEvents();
    const std::string zquelle = FeldText(zaehler.Fields("ZQUELLE").Value());
    const vb::Variant eingnr = zaehler.Fields("EINGNR").Value();
    const vb::Variant faktor = zaehler.Fields("FAKTOR").Value();
    const vb::Variant lznr = zaehler.Fields("LZNR").Value();
    // The cursor moves on before any of the `continue` statements below, so a skipped meter cannot
    // stall the loop.
    zaehler.MoveNext();
    if (eingnr.IsNull() || lznr.IsNull()) continue;
    std::optional<Werte> werte =
        MeterWerte(zquelle, vb::CLng(eingnr), faktor.IsNull() ? 0.0 : vb::CDbl(faktor), von, bis);
    if (!werte) continue;
    std::optional<std::vector<std::string>> t = LpexTexte(vb::CLng(lznr));
    if (!t) continue;
    // The file is opened only with the first line that can be written. A day with no lines
    // therefore creates no file and does not touch an older one.
    if (zeilen == 0) {
      std::string kopf;
      // The name comes from the tag after the gas-day shift, so the date and hour in the name
      // match the written window.
      pfad = vb::CStr(LPEX_GetDateiName(vb::Variant(tag), DatenPath, kopf));
      if (!datei.Open(platform::fs::ToNativePath(pfad)) || !schreibe("LPEX V3.0") ||
          !schreibe(kopf)) {
        LetzterFehler = "Fehler beim speichern : " + pfad;
        return vb::Variant(int32_t{-1});
      }
    }
    const std::vector<std::string>& x = *t;
    std::string zeile =
        vb::CStr(LPEXGettxt(werte->datum, werte->zeit, x[0], x[1], x[2], x[3], x[4], x[5], x[6],
                            x[7], x[8], x[9], x[10], x[11], x[12], werte->text));
    if (!schreibe(zeile)) {
      LetzterFehler = "Fehler beim speichern : " + pfad;
      return vb::Variant(int32_t{-1});
    }
    ++zeilen;
  }
  if (zeilen > 0) {
    // Only Commit makes the temporary file take the place of the target. Returning before it
    // leaves any earlier file unchanged.
    if (!datei.Commit()) {
      LetzterFehler = "Fehler beim speichern : " + pfad;
      return vb::Variant(int32_t{-1});
    }
    // dName changes only after a successful commit.
    dName = pfad;
  }
  return vb::Variant(zeilen);
}

}  // namespace orvo
