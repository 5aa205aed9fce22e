// Frame6 and Frame7 of the raw-data check form: the overflow check and repair of the central
// stations Z2519 and Z2520, the day view with its record-number jumps, the descending-value
// check of one input, the stations' one-off repairs and the portal meter list.
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <exception>

#include "orvomaster/acquisition/collector_record_load.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/query_grids.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/foundation/date_picker.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/ini_paths.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/portal/portal_lookups.h"
#include "orvomaster/rawtools/forms/raw_check_form.h"
#include "orvomaster/rawtools/raw_table.h"
#include "orvomaster/rawtools/station_repairs.h"
#include "orvomaster/readings/raw_repairs.h"
#include "orvomaster/readings/station_fault_check.h"
#include "orvomaster/readings/z2520_fault_list.h"
#include "orvomaster/readings/z2520_rounding.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace {

namespace ui = platform::ui;
namespace vb = platform::vb;

// A relative path, resolved against the process's working directory.
constexpr const char* kIni = ".\\Orvo.INI";

// The overflow setting written on the first press for a collector.
std::string UeberlaufVorgabe(const std::string& name) {
  // Z2520 and Z2519 each get their own default; any other collector gets the last one.
  if (name == "Z2520") return "0;1;0;10;25;";
  if (name == "Z2519") return "0;1;0;9;45;";
  return ";0;0;0;0;";
}

}  // namespace

// Needs a chosen collector and makes sure an overflow entry exists in the mandant's section. It
// then clears MSFlexGrid2 and runs the station steps only for Z2520 or Z2519; any other collector
// just gets an empty grid. NurPruefen decides whether the fault checks only report.
void frmRohdatenPruefen::cmdUeberlaufPruefen_Click() {
  if (AktIERName.empty()) {
    ui::MsgBox("Datansammler auswählen!");
    return;
  }
  const std::string abschnitt = "UeberlaufPruefen_" + MandantNr;
  // The entry is written only when empty, so an existing setting is never overwritten.
  if (GetIniWert(abschnitt, AktIERName, kIni).empty()) {
    platform::ini::WritePrivateProfileString(abschnitt, AktIERName, UeberlaufVorgabe(AktIERName),
                                             kIni);
  }
  // The button is hidden and pending events are handled before the long run, so it cannot be
  // pressed again during it.
  cmdUeberlaufPruefen->hide();
  ui::DoEvents();
  Sanduhr sanduhr;
  MSFlexGrid2->Clear();
  MSFlexGrid2->SetRows(1);
  if (AktIERName == "Z2520") {
    // Order for Z2520: first the values are zeroed, then the fault check runs, then the rounding.
    RohdatenWerteAufNullSetzen(rohdaten, "Z2520", 1, 21207, 10, 35, 0);
    Z2520_FehlerPruefen(*this, rohdaten, *MSFlexGrid2, 0, 10, 34, NurPruefen);
    Z2520_WerteRunden(rohdaten);
  }
  if (AktIERName == "Z2519") {
    StationsNeuberechnungAusfuehren(rohdaten, StationsNeuberechnung::kZ2519AbNr31307);
    Z2519_FehlerPruefen(*this, rohdaten, *MSFlexGrid2, 0, 9, 45, NurPruefen);
  }
  MSFlexGrid2->show();
  int32_t breite = 0;
  FlexGridSpaltenBreiteAnpassen(*this, *MSFlexGrid2, breite, 0);
  // NurPruefen is reset to true after every run, so only a run started from cmdFehlerBeheben goes
  // with false.
  NurPruefen = true;
  cmdUeberlaufPruefen->show();
}

// Sets NurPruefen to false and delegates; the called handler sets it back to true when it ends.
void frmRohdatenPruefen::cmdFehlerBeheben_Click() {
  if (AktIERName.empty()) return;
  cmdFehlerBeheben->hide();
  NurPruefen = false;
  cmdUeberlaufPruefen_Click();
  cmdFehlerBeheben->show();
}

void frmRohdatenPruefen::cmdTagLaden_Click() {
  MSFlexGrid2->hide();
  std::string spalten;
  const std::string eingang = Text3[2]->text().toStdString();
  // An empty input or any text containing "ALLE" (any case) selects all AktTolv.AnzEing inputs.
  // Otherwise the number in the text picks one column, for example "3" gives RawValueColumn(3).
  if (eingang.empty() || vb::UCase(eingang).find("ALLE") != std::string::npos) {
    for (int32_t i = 1; i <= AktTolv.AnzEing; ++i) spalten += "," + RawValueColumn(i);
  } else {
    spalten = "," + RawValueColumn(static_cast<int32_t>(vb::Val(eingang)));
  }
  // The window runs from t0 to t0+86849, one day plus 449 seconds.
  const int32_t t0 = DateToTm(vb::Variant(Text5->text().toStdString()));
  std::string quoted;
  // If the name cannot be resolved, the unquoted collector name is used.
  if (!RohtabelleAufloesen(rohdaten, AktIERName, quoted)) quoted = AktIERName;
  std::string sql = "SELECT  Nr,DT,TM,SatzNr " + spalten + " FROM " + quoted +
                    " WHERE Tm >= " + std::to_string(t0) +
                    " AND Tm <= " + std::to_string(t0 + 86849) + " AND DateiNr = 0 order by tm ";
  MeterListeVerlassen();
  const int16_t rc = ADO_SQLInFlexgrid(rohdaten, sql, *MSFlexGrid2);
  // An empty first data row also counts as an error. LetzterFehler is added only when the query
  // itself failed. The handler goes on either way.
  if (rc < 0 || MSFlexGrid2->TextMatrix(1, 0).empty()) {
    ui::MsgBox("Fehler " + (rc < 0 ? LetzterFehler : std::string()));
  }
  int32_t breite = 0;
  FlexGridSpaltenBreiteAnpassen(*this, *MSFlexGrid2, breite, 0);
  // With true, the last jump's upper row becomes current. Its click copies that row's DT into
  // Text3[0], and Text3[1] is set to "heute".
  SatzNrSpruengeMarkieren(true);
  MSFlexGrid2->show();
  Frame5->setTitle(QString::fromStdString(Text5->text().toStdString() + " Anzahl Datensätze = " +
                                          std::to_string(MSFlexGrid2->Rows() - 1)));
}

void frmRohdatenPruefen::Text5_DblClick() {
  frmCalendar kalender(this);
  kalender.exec();
  // An empty choice leaves Text5 unchanged.
  if (kalender.Tag().empty()) return;
  Text5->setText(QString::fromStdString(vb::Format(kalender.Tag(), "dd.mm.yyyy")));
}

// The input number is read from Text5. StationInputNumber checks it, but the text, not the parsed
// number, is passed to Z2520_FehlerlisteLaden, whose -1 means failure.
void frmRohdatenPruefen::cmdFeldPruefenAbsteigend_Click() {
  const std::string eingabe = Text5->text().toStdString();
  if (ui::MsgBox("Eingang prüfen " + eingabe, ui::vbYesNo) != ui::vbYes) return;
  int32_t eingang = 0;
  if (!StationInputNumber(eingabe, eingang)) {
    ui::MsgBox("Keine gültige Eingangsnummer (1 bis 159) : " + eingabe);
    return;
  }
  if (Z2520_FehlerlisteLaden(rohdaten, AktIERName, eingabe) == -1) {
    ui::MsgBox("Fehler Feld Prüfen Absteigend : " + LetzterFehler);
  }
}

void frmRohdatenPruefen::cmdBerechneDaten_Click() {
  Sanduhr sanduhr;
  cmdBerechneDaten->hide();
  ui::DoEvents();
  if (!Z2520BerechneDaten(rohdaten)) ui::MsgBox("Fehler Z2520 Berechne Daten : " + LetzterFehler);
  cmdBerechneDaten->show();
}

// Only Z2519 runs a recalculation. For Z2520 nothing happens and no message appears; any other
// collector gets the message.
void frmRohdatenPruefen::cmdZ35_pruefenUnd_reparieren_Click() {
  cmdZ35_pruefenUnd_reparieren->hide();
  Sanduhr sanduhr;
  if (AktIERName == "Z2519") {
    StationsNeuberechnungAusfuehren(rohdaten, StationsNeuberechnung::kZ2519AbNr31307);
  }
  cmdZ35_pruefenUnd_reparieren->show();
  if (AktIERName != "Z2519" && AktIERName != "Z2520") ui::MsgBox("Kein Datensammler ausgewählt");
}

// Loads the current collector. For Z2519 it lists every input with ModVarTyp above 1 and builds an
// UPDATE rounding each one to three places, using ROUND on engine 5 and Format otherwise. Then it
// loads the data box's portal meters into MSFlexGrid1.
void frmRohdatenPruefen::cmdZaehlerlisteAnzeigen_Click() {
  if (adobasis.State() != platform::db::adStateOpen) ADO_ConnectBasis();
  if (!SammlerLaden()) return;
  if (AktTolv.iername == "Z2519") {
    // Input 9 is forced to ModVarTyp 2 only when the collector has at least nine inputs, so it
    // always joins the rounding statement.
    if (AktTolv.AnzEing >= 9) AktTolv.Eing[9].ModVarTyp = 2;
    MSFlexGrid1->Clear();
    MSFlexGrid1->SetRows(1);
    MSFlexGrid1->hide();
    const bool server = EngineTypeOf(rohdaten) == 5;
    std::string sql;
    for (int32_t i = 1; i <= AktTolv.AnzEing; ++i) {
      const auto& e = AktTolv.Eing[static_cast<size_t>(i)];
      if (e.ModVarTyp <= 1) continue;
      const std::string spalte = RawValueColumn(i);
      MSFlexGrid1->AddItem(spalte + "\t" + std::to_string(e.ModVarTyp) + "\t" +
                           std::to_string(e.lznr) + "\t" + e.ZNr + "\t" + e.Zname + "\t");
      // The first column opens the statement with "UPDATE <table> Set ", and every later one is
      // joined with " , ".
      sql += sql.empty()
                 ? "UPDATE " + QuotedRawTableName(AktTolv.iername, EngineTypeOf(rohdaten)) + " Set "
                 : " , ";
      sql += server ? spalte + " = ROUND(" + spalte + ", 3)\r\n"
                    : spalte + " = Format(" + spalte + ",'#.000')\r\n";
    }
    // With no input above type 1 no statement is built and Text4 is left as it was.
    if (!sql.empty()) Text4->setPlainText(QString::fromStdString(sql + " WHERE DateiNr = 0 \r\n"));
  }
  // The customer and data-box ids are looked up only while zero and are then kept in AktTolv.
  if (AktTolv.Customer_id == 0) {
    AktTolv.Customer_id =
        static_cast<int32_t>(LumioGetCustomer_ID_AusDbNumber(adoExport, MandantNr));
  }
  if (AktTolv.Databox_id == 0) {
    AktTolv.Databox_id = static_cast<int32_t>(
        LumioGetDatabox_ID_AusNrUName(adoExport, AktTolv.Customer_id, AktTolv.iername, MandantNr));
  }
  std::string sql =
      " SELECT meter_id as Id, meter_io_nr, meter_nr, meter_name, meter_lznr from lumio_meters "
      "where  (meter_databox_id = " +
      std::to_string(AktTolv.Databox_id) + ") order by meter_io_nr, meter_type_id ";
  const int16_t rc2 = ADO_SQLInFlexgrid(adoExport, sql, *MSFlexGrid1);
  // Any nonzero result is reported with its number, and the grid is shown anyway.
  if (rc2 != 0) ui::MsgBox("Fehler laden Zähler " + std::to_string(rc2));
  MSFlexGrid1->show();
}

}  // namespace orvo
