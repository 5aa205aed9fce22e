#include "orvomaster/rawtools/collector_maintenance.h"

#include <exception>

#include "orvomaster/counterfiles/meter_record.h"
#include "orvomaster/counterfiles/p15_rebuild.h"
#include "orvomaster/counterfiles/rb6_reset.h"
#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/masterdata/meter_load_ado.h"
#include "orvomaster/portal/bound_statement.h"
#include "orvomaster/portal/meter_lookups.h"
#include "orvomaster/rawtools/bound_count.h"
#include "orvomaster/rawtools/raw_table.h"
#include "orvomaster/rawtools/transaction.h"
#include "platform/db/command.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace {

namespace db = platform::db;
namespace vb = platform::vb;

bool Enthaelt(const std::string& name, const char* gross) {
  return vb::UCase(name).find(gross) != std::string::npos;
}

}  // namespace

bool RohtabelleRuecksetzen(db::Connection& rohdaten, const std::string& name, int32_t ruecksetzTm,
                           const vb::Variant& datum, bool ersterDatensatz, int32_t databox) {
  std::string tabelle;
  if (!RohtabelleAufloesen(rohdaten, name, tabelle)) return false;
  return InEinerTransaktion(rohdaten, [&] {
    ExecuteBound(rohdaten, "DELETE FROM " + tabelle + " WHERE Tm > ?", {vb::Variant(ruecksetzTm)});
    if (!ersterDatensatz) return;
    if (AnzahlGebunden(rohdaten, "SELECT COUNT(*) FROM " + tabelle + " WHERE Tm >= ?",
                       {vb::Variant(ruecksetzTm)}) > 0) {
      return;
    }
    ExecuteBound(
        rohdaten,
        "INSERT INTO " + tabelle + " (DateiNr, DT, Tm, SatzNr, Databox_ID) VALUES (?, ?, ?, ?, ?)",
        {vb::Variant(0), datum, vb::Variant(ruecksetzTm), vb::Variant(0), vb::Variant(databox)});
  });
}

bool RohtabelleLoeschenVor(db::Connection& rohdaten, const std::string& name, int32_t tm) {
  std::string tabelle;
  if (!RohtabelleAufloesen(rohdaten, name, tabelle)) return false;
  try {
    ExecuteBound(rohdaten, "DELETE FROM " + tabelle + " WHERE Tm < ?", {vb::Variant(tm)});
    return true;
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    return false;
  }
}

bool MinMaxTmLeeren(db::Connection& rohdaten) {
  try {
    rohdaten.Execute("DELETE FROM MINMAXTM");
    return true;
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    return false;
  }
}

bool Reparatur8210(db::Connection& rohdaten, const std::string& name) {
  std::string tabelle;
  if (!RohtabelleAufloesen(rohdaten, name, tabelle)) return false;
  std::string sql = "SELECT * FROM " + tabelle +
                    " WHERE DateiNr = 0 AND Tm <= " + std::to_string(kReparaturTm) +
                    " ORDER BY Tm DESC";
  db::Recordset rs;
  if (!ADO_GetRecordset(rohdaten, rs, sql, 1, -1, 2)) return false;
  std::string liste;   // as the log shows it
  std::string setzen;  // as it runs, the values bound
  std::vector<vb::Variant> werte;
  try {
    if (rs.Eof()) {
      CloseQuietly(rs);
      return true;
    }
    for (int32_t i = 0; i < rs.FieldCount(); ++i) {
      const std::string feld = rs.Fields(i).Name();
      if (feld.find("E0") == std::string::npos || !IsRawTableName(feld)) continue;
      const vb::Variant wert = rs.Fields(i).Value();
      liste += (liste.empty() ? "" : ", ") + feld + " = " +
               (wert.IsNull() ? std::string("Null") : vb::CStr(wert));
      setzen += (setzen.empty() ? "" : ", ") + feld + " = ?";
      werte.push_back(wert);
    }
    rs.MoveNext();
    if (rs.Eof() || werte.empty()) {
      CloseQuietly(rs);
      return true;
    }
    const vb::Variant vorgaenger = rs.Fields("NR").Value();
    CloseQuietly(rs);
    LogSchreiben(std::string(64, '*') + " " + name + " " + std::string(64, '*'), "", true,
                 "yymmdd");
    LogSchreiben("UPDATE " + name + " SET " + liste + " WHERE NR = " + vb::CStr(vorgaenger), "",
                 true, "yymmdd");
    werte.push_back(vorgaenger);
    ExecuteBound(rohdaten, "UPDATE " + tabelle + " SET " + setzen + " WHERE NR = ?", werte);
    return true;
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    CloseQuietly(rs);
    return false;
  }
}

void ZaehlerDateienRuecksetzen(const TolvTyp& element, int32_t ruecksetzTm,
                               std::vector<std::string>& fehler) {
  for (int32_t e = 1; e <= element.AnzEing && e < static_cast<int32_t>(element.Eing.size()); ++e) {
    const int32_t lznr = element.Eing[e].lznr;
    if (lznr <= 0) continue;
    ZaehlerTyp zaehler;
    try {
      ADO_ZaehlerGetDaten(adobasis, vb::Variant(lznr), zaehler);
    } catch (const std::exception& ex) {
      LetzterFehler = ex.what();
      fehler.push_back(element.iername + " Eingang " + std::to_string(e));
      continue;
    }
    const std::string& name = zaehler.DatenDatei;
    try {
      if (!name.empty() && Enthaelt(name, ".ORVO")) {
        if (RB6_Ruecksetzen(name, ruecksetzTm, 900) == -1) fehler.push_back(name);
      }
      if (Enthaelt(name, "A015P")) {
        std::string pfad = name;
        int32_t tage = 1000;
        const vb::Variant rc = RB_15pRuecksetzen(pfad, ruecksetzTm, tage);
        if (!rc.IsEmpty() && vb::CLng(rc) != 0) fehler.push_back(name);
      }
    } catch (const std::exception& ex) {
      LetzterFehler = ex.what();
      fehler.push_back(name);
    }
  }
}

bool PortalZaehlerstaendeLoeschen(const std::string& mandant,
                                  const std::vector<const TolvTyp*>& elemente,
                                  int32_t ruecksetzTm) {
  const std::string tabelle = PortalReadingsTable(adoExport, mandant);
  if (tabelle.empty()) {
    LetzterFehler = "Keine Zählerstandstabelle : " + mandant;
    return false;
  }
  // The meters first, outside the transaction: a lookup that fails stops before any delete.
  std::vector<int32_t> zaehler;
  for (const TolvTyp* element : elemente) {
    for (int32_t e = 1; e <= element->AnzEing; ++e) {
      bool fehlgeschlagen = false;
      const std::string id =
          LumioGetMeter_ID_AusDataboxUIoNr(mandant, element->iername, e, &fehlgeschlagen);
      if (fehlgeschlagen) return false;
      if (!id.empty()) zaehler.push_back(vb::CLng(vb::Variant(id)));
    }
  }
  const int32_t utc = ruecksetzTm - 3600;
  return InEinerTransaktion(adoExport, [&] {
    for (int32_t id : zaehler) {
      ExecuteBound(adoExport, "DELETE FROM " + tabelle + " WHERE meter_id = ? AND tm > ?",
                   {vb::Variant(id), vb::Variant(utc)});
    }
  });
}

std::string FehlerMeldung(const std::vector<std::string>& namen) {
  if (namen.empty()) return "";
  std::string text = "Nicht bearbeitet (siehe Log) : ";
  for (size_t i = 0; i < namen.size(); ++i) text += (i ? ", " : "") + namen[i];
  return text;
}

int32_t SommerAufWinterVerschieben(db::Connection& rohdaten, const std::string& name, int32_t ab,
                                   int32_t& letzterTm) {
  // Inside an open block of raw rows a transaction of its own cannot begin, and what it moved
  // would be committed or lost with the block.
  if (RohdatenBloeckeOffen > 0) {
    LetzterFehler = kRohdatenBlockOffen;
    return -1;
  }
  std::string tabelle;
  if (!RohtabelleAufloesen(rohdaten, name, tabelle)) return -1;
  int32_t j = 0;
  int32_t letzter = letzterTm;
  const bool ok = InEinerTransaktion(rohdaten, [&] {
    std::vector<std::pair<int32_t, int32_t>> zeilen;  // NR, tm
    {
      db::Command command;
      command.SetActiveConnection(rohdaten);
      command.SetCommandText("SELECT NR, tm FROM " + tabelle +
                             " WHERE tm >= ? AND MEZ <> 2 ORDER BY NR");
      command.AppendParameter(vb::Variant(ab));
      db::Recordset rs = command.Execute();
      for (; !rs.Eof(); rs.MoveNext()) {
        zeilen.emplace_back(vb::CLng(rs.Fields(0).Value()), vb::CLng(rs.Fields(1).Value()));
      }
      rs.Close();
    }
    for (const auto& [nr, tm] : zeilen) {
      if (j != 0 && tm <= letzter) continue;
      int32_t neu = tm - 3600;
      const vb::Variant dt = TmToDate(neu);
      ExecuteBound(rohdaten, "UPDATE " + tabelle + " SET tm = ?, DT = ?, MEZ = 2 WHERE NR = ?",
                   {vb::Variant(neu), dt, vb::Variant(nr)});
      ++j;
      letzter = neu;
    }
    ExecuteBound(rohdaten, "DELETE FROM MINMAXTM WHERE Tabelle = ?", {vb::Variant(name)});
  });
  if (!ok) return -1;
  letzterTm = letzter;
  return j;
}

bool MinMaxTmLoeschen(db::Connection& rohdaten, const std::string& name) {
  try {
    ExecuteBound(rohdaten, "DELETE FROM MINMAXTM WHERE Tabelle = ?", {vb::Variant(name)});
    return true;
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    return false;
  }
}

void ZaehlerDateienAufTmRuecksetzen(const TolvTyp& element, int32_t tm, const std::string& index,
                                    const std::function<void(const std::string&)>& status) {
  for (int32_t e = 1; e <= element.AnzEing && e < static_cast<int32_t>(element.Eing.size()); ++e) {
    const int32_t lznr = element.Eing[e].lznr;
    if (lznr == 0) continue;
    try {
      ZaehlerTyp zaehler;
      ADO_ZaehlerGetDaten(adobasis, vb::Variant(lznr), zaehler);
      status(index + " Zurücksetzen" + zaehler.DatenDatei);
      if (!zaehler.DatenDatei.empty() && Enthaelt(zaehler.DatenDatei, ".ORVO")) {
        RB6_Ruecksetzen(zaehler.DatenDatei, tm, 900);
      }
    } catch (const std::exception& ex) {
      LetzterFehler = ex.what();
    }
  }
}

}  // namespace orvo
