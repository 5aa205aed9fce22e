// Frame20 of the raw-data check form: one reading compared in the three places it lives, the
// collector's raw rows, the readings table and the meter's counter file, each listed around
// the reading's time with the entries at that time marked, and the two update statements and
// the counter-file record write that correct it.
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <exception>
#include <stdexcept>

#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/rb6_value_grid.h"
#include "orvomaster/counterfiles/state.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/query_grids.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/foundation/file_services.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/masterdata/meter_load_ado.h"
#include "orvomaster/rawtools/forms/raw_check_form.h"
#include "orvomaster/rawtools/raw_table.h"
#include "platform/db/recordset.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/flex_grid_model.h"
#include "platform/ui/input_box.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace {

namespace ui = platform::ui;
namespace vb = platform::vb;

// The colour every match in the Frame20 grids is painted with; MSFlexGrid11_Click paints the
// chosen master row with it too.
constexpr int32_t kGruen = 65280;

std::string T(const QLineEdit* box) { return box->text().toStdString(); }

// Parses through vb::Val, so text that does not start with a number, such as "Alle", comes out as
// 0, which the callers' range and zero checks then turn away.
int32_t Ganz(const std::string& text) { return static_cast<int32_t>(vb::Val(text)); }

// Adds the date column to `grid` and marks the rows whose Tm (column `tmSpalte`, less the
// summer-time hour for a counter file) equals `tm`; the last match becomes the current row.
// True when a row matched.
bool ZeitMarkieren(ui::FlexGrid& grid, int32_t tmSpalte, int32_t tm, bool sommerzeitAbziehen) {
  // A grid with only its header row has nothing to mark, and one narrower than the Tm column has
  // no times to compare.
  if (grid.Rows() < 2 || grid.Cols() <= tmSpalte) return false;
  // The date column is appended after the existing ones, so its index is the old column count.
  const int32_t spalte = grid.Cols();
  grid.SetCols(spalte + 1);
  grid.SetTextMatrix(0, spalte, "Datum");
  bool gefunden = false;
  for (int32_t r = 1; r < grid.Rows(); ++r) {
    // Rows with an empty Tm get no date and are never marked.
    if (grid.TextMatrix(r, tmSpalte).empty()) continue;
    int32_t zeilenTm = Ganz(grid.TextMatrix(r, tmSpalte));
    grid.SetTextMatrix(r, spalte, vb::CStr(TmToDate(zeilenTm)));
    // Counter-file records are stamped on the summer-time wall clock, so the offset is taken off
    // before comparing: in July, with an offset of 3600, the record stamped t + 3600 compares as t
    // and is the match.
    const int32_t vergleich =
        sommerzeitAbziehen ? zeilenTm - GetSommerzeitOffset(vb::Variant(zeilenTm)) : zeilenTm;
    if (vergleich == tm) {
      FlexGridZeileFaerben(grid, kGruen, r);
      // Every match moves the current row, so with several matches the last one is current when
      // the caller's click handler reads it.
      grid.SetRow(r);
      gefunden = true;
    }
  }
  return gefunden;
}

}  // namespace

void frmRohdatenPruefen::cmdZStaendePruefen_Click() {
  std::string eingang = T(Text3[2]);
  // An empty box, or one containing "ALLE" in any case, asks for the input number instead.
  if (eingang.empty() || vb::UCase(eingang).find("ALLE") != std::string::npos) {
    eingang = ui::InputBox("Eingang :", "Zählerstände Prüfen");
  }
  const int32_t e = Ganz(eingang);
  // An input outside 1 to AnzEing, including the 0 from unreadable text or an empty answer, leaves
  // the master list as it was.
  if (e < 1 || e > AktTolv.AnzEing) return;
  Text3[2]->setText(QString::number(e));
  // The master list is copied from MSFlexGrid2 right after this call, so the day loaded for Text5
  // is the day compared.
  cmdTagLaden_Click();
  const auto& eing = AktTolv.Eing[static_cast<size_t>(e)];
  ui::FlexGrid& m = *MSFlexGrid11;
  m.Clear();
  m.SetFixedRows(1);
  m.SetCols(8);
  m.SetRows(1);
  const char* kopf[] = {"Eingang", "lznr", "Nr", "DT", "SatzNr", "Wert", "Vorschlag", "Tm"};
  for (int32_t c = 0; c < 8; ++c) m.SetTextMatrix(0, c, kopf[c]);
  // MSFlexGrid2's columns are rearranged here: 0 gives Nr, 1 DT, 3 SatzNr, 4 the stored value and
  // 2 Tm; rows with an empty Nr are skipped.
  for (int32_t r = 1; r < MSFlexGrid2->Rows(); ++r) {
    if (MSFlexGrid2->TextMatrix(r, 0).empty()) continue;
    const std::string wert = MSFlexGrid2->TextMatrix(r, 4);
    // The stored value fills both Wert and Vorschlag, so the proposal starts equal to what is
    // stored.
    m.AddItem(RawValueColumn(e) + "\t" + std::to_string(eing.lznr) + "\t" +
              MSFlexGrid2->TextMatrix(r, 0) + "\t" + MSFlexGrid2->TextMatrix(r, 1) + "\t" +
              MSFlexGrid2->TextMatrix(r, 3) + "\t" + wert + "\t" + wert + "\t" +
              MSFlexGrid2->TextMatrix(r, 2));
  }
  FlexGridSpaltenBreiteAusText(*this, m);
  Frame20->show();
  Frame20->raise();
}

void frmRohdatenPruefen::cmdZStandPruefenZurueck_Click() { Frame20->hide(); }

void frmRohdatenPruefen::MSFlexGrid11_Click() {
  ui::FlexGrid& m = *MSFlexGrid11;
  const int32_t r = m.Row();
  if (r < 1 || r >= m.Rows()) return;
  // The readings connection is reopened only when it is not open, since the readings query below
  // needs it.
  if (ado_ZStaende.State() != platform::db::adStateOpen) ADO_ConnectZStaende(0);
  Sanduhr sanduhr;
  // The master row's Tm and meter number drive all three lists; w from Text19[4] is the half-width
  // of the time window in seconds.
  const int32_t t = Ganz(m.TextMatrix(r, 7));
  const int32_t l = Ganz(m.TextMatrix(r, 1));
  Text19[1]->setText(QString::number(l));
  Text19[2]->setText(QString::fromStdString(m.TextMatrix(r, 6)));
  Text19[7]->setText(Text19[2]->text());
  Text19[5]->setText(QString::fromStdString(m.TextMatrix(r, 2)));
  Text19[3]->setText(QString::number(t));
  FlexGridZeileFaerben(m, kGruen, r);
  // The three lists are emptied and DoEvents runs so the cleared state shows while the queries
  // run.
  for (ui::FlexGrid* g : {MSFlexGrid14, MSFlexGrid15, MSFlexGrid16}) {
    g->Clear();
    g->SetRows(1);
  }
  ui::DoEvents();
  const int32_t w = Ganz(T(Text19[4]));
  // The counter file is read only when the meter record loads into AktZaehler; a failed read shows
  // LetzterFehler and leaves MSFlexGrid15 empty.
  if (ADO_ZaehlerGetDaten(adobasis, vb::Variant(l), AktZaehler) == 0) {
    ui::FlexGridModel dateiZeilen;
    if (RB6_WerteLesenInGrid(vb::Variant(), vb::Variant(t - w), vb::Variant(t + w), dateiZeilen) !=
        0) {
      ui::MsgBox(LetzterFehler);
    } else {
      MSFlexGrid15->SetCols(dateiZeilen.Cols());
      MSFlexGrid15->SetRows(dateiZeilen.Rows());
      for (int32_t i = 0; i < dateiZeilen.Rows(); ++i) {
        for (int32_t c = 0; c < dateiZeilen.Cols(); ++c) {
          MSFlexGrid15->SetTextMatrix(i, c, dateiZeilen.TextMatrix(i, c));
        }
      }
    }
  }
  const std::string nr = m.TextMatrix(r, 2);
  std::string quoted;
  if (RohtabelleAufloesen(rohdaten, AktTolv.iername, quoted)) {
    // The value column comes from column 0 without its first character, so "E001" gives input 1;
    // rows are chosen by Nr, w / 900 quarter hours either side, so w of 3600 gives nine rows.
    std::string roh = "select Nr, Tm, " + RawValueColumn(Ganz(m.TextMatrix(r, 0).substr(1))) +
                      " from " + quoted + " where Nr >= " + std::to_string(Ganz(nr) - w / 900) +
                      " and Nr <= " + std::to_string(Ganz(nr) + w / 900) + " order by tm ";
    ADO_SQLInFlexgrid(rohdaten, roh, *MSFlexGrid14);
  }
  // Only the meter's base tariff is listed, so another tariff's reading at the same Tm stays out.
  const std::string ta = std::to_string(AktZaehler.BasisTarif);
  std::string stand =
      " select lznr, Tm, ta, ZStand*1 AS ZStand from Zaehlerstaende  where lznr = " +
      std::to_string(l) + " and Ta = " + ta + " and  Tm >= " + std::to_string(t - w) +
      " and  Tm <= " + std::to_string(t + w) + " and  ta = " + ta + " order by tm ";
  ADO_SQLInFlexgrid(ado_ZStaende, stand, *MSFlexGrid16);
  // Each match's click handler takes its values over: the file match fills the record number and
  // Tm, the reading match rebuilds the readings statement, and the raw match sets Nr and rebuilds
  // both statements.
  if (ZeitMarkieren(*MSFlexGrid15, 2, t, true)) MSFlexGrid15_Click();
  if (ZeitMarkieren(*MSFlexGrid16, 1, t, false)) MSFlexGrid16_Click();
  if (ZeitMarkieren(*MSFlexGrid14, 1, t, false)) MSFlexGrid14_Click();
  for (ui::FlexGrid* g : {MSFlexGrid15, MSFlexGrid16, MSFlexGrid14}) {
    try {
      FlexGridSpaltenBreiteAusText(*this, *g);
    } catch (const std::exception&) {
      // Widths are a nicety; the lists stand without them.
    }
  }
}

void frmRohdatenPruefen::MSFlexGrid11_DblClick(int32_t mausZeile) {
  ui::FlexGrid& m = *MSFlexGrid11;
  if (mausZeile == 0) {
    FlexGridSortieren(m, letzteSortierSpalte11_, 5, 6);
    return;
  }
  const int32_t r = m.Row();
  if (r < 1 || r >= m.Rows()) return;
  // The proposal box takes the next row's stored value first; the statements written after it use
  // the current row's stored value and the table name in Text19[0].
  if (r + 1 < m.Rows()) Text19[2]->setText(QString::fromStdString(m.TextMatrix(r + 1, 5)));
  // ZahlInSQLText writes a decimal comma as a point, so "555,5" becomes 555.5 in the statement.
  const std::string wert = ZahlInSQLText(vb::Variant(m.TextMatrix(r, 5)));
  Text18[0]->setPlainText(QString::fromStdString(" update " + T(Text19[0]) + "\r\n set " +
                                                 m.TextMatrix(r, 0) + " = " + wert +
                                                 "\r\n where Nr = " + m.TextMatrix(r, 2)));
  Text18[1]->setPlainText(QString::fromStdString(
      " update zaehlerstaende \r\n set Zstand = " + wert +
      "\r\n where lznr = " + m.TextMatrix(r, 1) + " AND  Tm = " + m.TextMatrix(r, 7) +
      " and ta=" + std::to_string(AktZaehler.BasisTarif)));
}

void frmRohdatenPruefen::Text19_Change(int index) {
  // Only a change of the proposal box, index 2, rebuilds the statements.
  if (index != 2) return;
  ui::FlexGrid& m = *MSFlexGrid11;
  const int32_t r = m.Row();
  if (r < 1 || r >= m.Rows()) return;
  const std::string wert = ZahlInSQLText(vb::Variant(T(Text19[2])));
  std::string tabelle = AktTolv.iername;
  // A raw table name is quoted for the engine of rohdaten, so T7 becomes [T7] on the embedded
  // engine.
  if (IsRawTableName(tabelle)) tabelle = QuotedRawTableName(tabelle, EngineTypeOf(rohdaten));
  Text18[0]->setPlainText(QString::fromStdString(" update " + tabelle + "\r\n set " +
                                                 m.TextMatrix(r, 0) + " = " + wert +
                                                 "\r\n where Nr = " + T(Text19[5])));
  Text18[1]->setPlainText(QString::fromStdString(
      " update zaehlerstaende \r\n set Zstand = " + wert +
      "\r\n where lznr = " + m.TextMatrix(r, 1) + " AND  Tm = " + m.TextMatrix(r, 7) +
      " and ta=" + std::to_string(AktZaehler.BasisTarif)));
}

void frmRohdatenPruefen::MSFlexGrid14_Click() {
  const int32_t r = MSFlexGrid14->Row();
  if (r < 1 || r >= MSFlexGrid14->Rows()) return;
  // The raw row's Nr becomes the key of the raw statement, and both statements are rebuilt with
  // the current proposal.
  Text19[5]->setText(QString::fromStdString(MSFlexGrid14->TextMatrix(r, 0)));
  Text19_Change(2);
}

void frmRohdatenPruefen::MSFlexGrid15_Click() {
  const int32_t r = MSFlexGrid15->Row();
  if (r < 1 || r >= MSFlexGrid15->Rows()) return;
  // Record number and Tm of the chosen file record are what cmdRB6EditSchreiben_Click writes to.
  Text19[6]->setText(QString::fromStdString(MSFlexGrid15->TextMatrix(r, 0)));
  Text19[8]->setText(QString::fromStdString(MSFlexGrid15->TextMatrix(r, 2)));
}

void frmRohdatenPruefen::MSFlexGrid16_Click() {
  const int32_t r = MSFlexGrid16->Row();
  const int32_t m = MSFlexGrid11->Row();
  // A readings row and a master row must both be chosen; the statement uses the readings row's own
  // Tm, which may differ from the master row's.
  if (r < 1 || r >= MSFlexGrid16->Rows() || m < 1 || m >= MSFlexGrid11->Rows()) return;
  Text18[1]->setPlainText(QString::fromStdString(
      " update zaehlerstaende \r\n set Zstand = " + ZahlInSQLText(vb::Variant(T(Text19[2]))) +
      "\r\n where lznr = " + MSFlexGrid11->TextMatrix(m, 1) + "  AND  Tm = " +
      MSFlexGrid16->TextMatrix(r, 1) + " and ta=" + std::to_string(AktZaehler.BasisTarif)));
}

void frmRohdatenPruefen::cmdSQLRohdaten_Click() {
  try {
    // The statement runs as it stands in the box, edits included; an engine error only shows its
    // message.
    rohdaten.Execute(Text18[0]->toPlainText().toStdString());
  } catch (const std::exception& e) {
    ui::MsgBox(e.what());
  }
}

void frmRohdatenPruefen::cmdRB6EditSchreiben_Click() {
  const int32_t satz = Ganz(T(Text19[6]));
  const int32_t tm = Ganz(T(Text19[8]));
  // An empty or zero record number or Tm does nothing and shows no message.
  if (satz == 0 || tm == 0) return;
  try {
    // A missing counter file ends in the same message as a failed write.
    if (!IfExistFile(AktZaehler.DatenDatei)) throw std::runtime_error("keine Zählerdatei");
    // The value is read from Text19[7] with a decimal comma, as the proposal is typed.
    RB6_WertSchreiben(AktZaehler.DatenDatei, satz, tm, ZahlAusText(vb::Variant(T(Text19[7]))));
  } catch (const std::exception&) {
    ui::MsgBox("Fehler Satz Schreiben");
  }
}

}  // namespace orvo
