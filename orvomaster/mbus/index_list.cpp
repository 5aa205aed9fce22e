/*
 * Writes a meter's M-Bus index rows into MB_IndexListe of the basis database. The function checks
 * the meter number, optionally deletes the meter's existing rows, then queries them. Only when
 * that query finds no rows does it add one row per data record that has a unit, marking each such
 * record in `satz`. `result` is set to a stage code before each step, so an early return reports
 * where it stopped; exceptions are logged and give -9.
 */
#include "orvomaster/mbus/index_list.h"

#include <exception>
#include <string>

#include "orvomaster/database/recordsets.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/mbus/telegram_decode.h"
#include "platform/db/recordset.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// Art and Einheit are text columns of 20 characters.
constexpr int32_t kTextLaenge = 20;

}  // namespace

int32_t MBus_IndexListeSpeichern(platform::db::Connection& basis, MBusSatzTyp& satz,
                                 bool loeschenVorher) {
  int32_t result = -1;
  // Preset before the check so that a return of -1 carries this text.
  LetzterFehler = "Keine lznr vergeben";
  if (satz.lznr <= 0) return result;
  const std::string lznr = std::to_string(satz.lznr);
  platform::db::Recordset rs;
  try {
    result = -2;
    if (loeschenVorher) basis.Execute("Delete from MB_IndexListe where lznr = " + lznr);
    result = -3;
    const std::string sql =
        " SELECT MB_IndexListe.Lznr, MB_IndexListe.Art, MB_IndexListe.Einheit, "
        "MB_IndexListe.Anzeigen, MB_IndexListe.Faktor,  MB_IndexListe.Farbe, "
        "MB_IndexListe.MBTyp, MB_IndexListe.TarifNr, MB_IndexListe.Speichern, "
        "MB_IndexListe.MBIndex From MB_IndexListe WHERE (((MB_IndexListe.Lznr)=" +
        lznr + "))";
    if (!ADO_OpenRecordset(basis, rs, sql)) return result;
    // Bof and Eof together mean the meter has no rows yet; when it has some, nothing is added and
    // the result is still 0.
    if (rs.Bof() && rs.Eof()) {
      // Records are numbered from 1 to AnzDR; records with an empty unit get no row.
      for (int32_t k = 1; k <= satz.AnzDR; ++k) {
        MBusSatzWert& w = satz.Werte[k];
        if (w.Einheit.empty()) continue;
        // The unit type comes from the right-trimmed unit. A unit of only blanks trims to "" and
        // is then stored as a single space.
        std::string einheit = vb::RTrim(w.Einheit);
        const int32_t typ = MBus_EinheitTyp(einheit);
        if (einheit.empty()) einheit = " ";
        rs.AddNew();
        rs.Fields("Lznr").SetValue(vb::Variant(satz.lznr));
        rs.Fields("MBIndex").SetValue(vb::Variant(k));
        rs.Fields("Faktor").SetValue(vb::Variant(int32_t{1}));
        rs.Fields("MBTyp").SetValue(vb::Variant(typ));
        rs.Fields("Art").SetValue(vb::Variant(vb::Left(w.VIB, kTextLaenge)));
        rs.Fields("Einheit").SetValue(vb::Variant(vb::Left(einheit, kTextLaenge)));
        rs.Fields("Speichern").SetValue(vb::Variant(int32_t{1}));
        rs.Fields("Anzeigen").SetValue(vb::Variant(int32_t{1}));
        rs.Update();
        // 255 marks the record as having its index row written.
        w.IndexGeschrieben = 255;
      }
    }
    result = 0;
    rs.Close();
  } catch (const std::exception& error) {
    LetzterFehler = "Fehler beim Speichern der Indexliste für lznr=" + lznr + " : " + error.what();
    LogSchreiben(LetzterFehler);
    // Cancels a pending AddNew and closes the recordset, ignoring any errors, so that -9 is still
    // returned with the logged message.
    try {
      if (rs.EditMode() != 0) rs.CancelUpdate();
    } catch (const std::exception&) {
    }
    try {
      rs.Close();
    } catch (const std::exception&) {
    }
    result = -9;
  }
  return result;
}

}  // namespace orvo
