/*
 * Builds and runs a group box for recalculating an input's pulse value in its RB6 file. A button
 * placed on the meter-list panel opens it for the input selected in MSFlexGrid8 and fills its
 * labels from AktTolv. "Laden" finds the record at the typed date and shows a range of file
 * positions around it in MSFlexGrid9, and a click on a row there fills the copy-range fields.
 * "Rb6Dump" exports the file named in the Datei label to CSV, and "Zurück" hides the box. The
 * handlers share the input list's selected row, AktTolv and the labels, so the others have data to
 * work on only after the open button has run.
 */
#include "orvomaster/counterfiles/forms/pulse_value_panel.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <exception>
#include <string>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/counterfiles/rb6_csv_export.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/rb6_readers.h"
#include "orvomaster/counterfiles/rb6_value_grid.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/masterdata/meter_load_dao.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/flex_grid_model.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace ui = platform::ui;
namespace vb = platform::vb;

namespace {

// Short readers for the texts of line edits and labels, and a converter to QString, used
// throughout the panel.
std::string Text(const QLineEdit* feld) { return feld->text().toStdString(); }
std::string Text(const QLabel* feld) { return feld->text().toStdString(); }
QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

Frame17::Frame17(QWidget* parent, ZaehlerlisteSteuerung& steuerung)
    : QGroupBox(QString::fromUtf8("Imulswertigkeit in RB6 Dateien zurückrechnen"), parent),
      s_(steuerung) {
  setObjectName("Frame17");
  resize(Px(13320), Px(5400));
  const std::pair<int, const char*> felder[] = {
      {17, "Datenquelle  : "}, {18, "Eingang : "}, {22, "lznr : "}, {20, "Datei : "}};
  // Four label pairs are stacked 300 apart from 300. The value labels take indices 17, 18, 22 and
  // 20 of Label3, the ones the handlers write.
  int top = 300;
  for (const auto& [index, text] : felder) {
    auto* label = new QLabel(QString::fromUtf8(text), this);
    label->setGeometry(Px(120), Px(top), Px(1335), Px(255));
    Label3[index] = new QLabel(this);
    Label3[index]->setObjectName(QString("Label3(%1)").arg(index));
    Label3[index]->setGeometry(Px(1500), Px(top), Px(4800), Px(255));
    top += 300;
  }
  const char* eingaben[] = {"Imp Alt  : ", "Imp Neu  : ", "Datum Uhrzeit  : ",
                            "- Pos : ",    "+ Pos : ",    "Kopie ZStand von Pos :",
                            " bis Pos :"};
  for (int i = 0; i < 7; ++i) {
    // The first five fields stack on the left every 360 from 1560; the last two start again at
    // 1560 on the right. For example, i = 6 gives row 1920, the label at 3480 and the field at
    // 3480 + 2145 + 45 = 5670.
    const int zeile = 1560 + (i < 5 ? i : i - 5) * 360;
    const bool links = i < 5;
    const int spalte = links ? 120 : 3480;
    const int labelBreite = links ? 1695 : 2145;
    auto* label = new QLabel(QString::fromUtf8(eingaben[i]), this);
    label->setGeometry(Px(spalte), Px(zeile), Px(labelBreite), Px(255));
    Text15[i] = new QLineEdit(this);
    Text15[i]->setObjectName(QString("Text15(%1)").arg(i));
    Text15[i]->setGeometry(Px(spalte + labelBreite + 45), Px(zeile), Px(links ? 1740 : 855),
                           Px(300));
  }
  // These are the default offsets that Laden adds to the found position to get the first and last
  // record shown.
  Text15[3]->setText("-5");
  Text15[4]->setText("+ 5");
  MSFlexGrid9 = new ui::FlexGrid(this);
  MSFlexGrid9->setObjectName("MSFlexGrid9");
  MSFlexGrid9->setGeometry(Px(6600), Px(300), Px(6600), Px(4920));
  auto taste = [this](const char* name, const char* text, int left, int top) {
    auto* t = new QPushButton(QString::fromUtf8(text), this);
    t->setObjectName(name);
    t->setGeometry(Px(left), Px(top), Px(1455), Px(375));
    return t;
  };
  cmdNeueImpulswertigkeitZeitraumLaden =
      taste("cmdNeueImpulswertigkeitZeitraumLaden", "Laden", 120, 3540);
  cmdNeueImpulswertigkeitStartBerechnen =
      taste("cmdNeueImpulswertigkeitStartBerechnen", "Start Berechnen", 1680, 3540);
  cmdNeueImpulswertigkeitStartKopieren =
      taste("cmdNeueImpulswertigkeitStartKopieren", "Start kopieren", 3240, 3540);
  cmdRb6Dump = taste("cmdRb6Dump", "Rb6Dump", 120, 4020);
  cmdNeueImpulswertigkeitZurueck = taste("cmdNeueImpulswertigkeitZurueck", "Zurück", 1680, 4020);
  // This button is parented to the meter-list panel rather than to this box, so it stays usable
  // while the box is hidden.
  cmdNeueImpulswertigkeit = new QPushButton("Neue Impulswertigkeit", s_.Frame12);
  cmdNeueImpulswertigkeit->setObjectName("cmdNeueImpulswertigkeit");
  hide();

  connect(cmdNeueImpulswertigkeit, &QPushButton::clicked, this,
          [this] { cmdNeueImpulswertigkeit_Click(); });
  connect(cmdNeueImpulswertigkeitZeitraumLaden, &QPushButton::clicked, this,
          [this] { cmdNeueImpulswertigkeitZeitraumLaden_Click(); });
  connect(cmdNeueImpulswertigkeitStartBerechnen, &QPushButton::clicked, this,
          [this] { cmdNeueImpulswertigkeitStartBerechnen_Click(); });
  connect(cmdRb6Dump, &QPushButton::clicked, this, [this] { cmdRb6Dump_Click(); });
  connect(cmdNeueImpulswertigkeitZurueck, &QPushButton::clicked, this,
          [this] { cmdNeueImpulswertigkeitZurueck_Click(); });
  connect(MSFlexGrid9, &ui::FlexGrid::Click, this, [this] { MSFlexGrid9_Click(); });
}

void Frame17::cmdNeueImpulswertigkeit_Click() {
  const int32_t r = s_.MSFlexGrid8->Row();
  // The input list's selected row indexes AktTolv.Eing directly; a row outside Eing leaves the box
  // closed.
  if (r < 0 || r >= static_cast<int32_t>(AktTolv.Eing.size())) return;
  const TolvEing& eingang = AktTolv.Eing[r];
  Label3[17]->setText(Q(AktTolv.iername));
  Label3[18]->setText(QString::number(r));
  Label3[22]->setText(QString::number(eingang.lznr));
  Label3[20]->setText(Q(RB6_DateiName(DBPath, eingang.lznr, eingang.Tarif)));
  const QString impulse = Q(vb::CStr(vb::Variant(eingang.impulse)));
  // The old and new pulse values both start at the current one. The date is cleared, so Laden does
  // nothing until a date is typed.
  Text15[0]->setText(impulse);
  Text15[1]->setText(impulse);
  Text15[2]->clear();
  move(0, 0);
  resize(Px(13320), height());
  show();
}

void Frame17::cmdNeueImpulswertigkeitZeitraumLaden_Click() {
  const vb::Variant datum(Text(Text15[2]));
  // A text that is not a date ends the click without a message.
  if (!vb::IsDate(datum)) return;
  try {
    const int32_t r = s_.MSFlexGrid8->Row();
    // at() throws for a row outside Eing, and the catch below shows the error text in a message
    // box.
    const TolvEing& eingang = AktTolv.Eing.at(r);
    ZaehlerTyp zaehler;
    ZaehlerDatenLaden(daoBasis, vb::Variant(eingang.lznr), zaehler);
    const int32_t tm = DateToTm(datum, false);
    Sanduhr sanduhr;
    int32_t gefunden = 0;
    int32_t pos = -1;
    double wert = 0;
    double vorher = 0;
    RB6_WertZuTmLesen(zaehler.DatenDatei, tm, gefunden, wert, pos, vorher);
    // For example, a found position of 100 with offsets -5 and +5 gives records 95 to 105.
    int32_t von = pos + static_cast<int32_t>(vb::Val(Text(Text15[3])));
    int32_t bis = pos + static_cast<int32_t>(vb::Val(Text(Text15[4])));
    ui::FlexGridModel saetze;
    saetze.SetRows(1);
    std::string pfad;
    RB6_PosBereichInGrid(eingang.lznr, von, bis, saetze, eingang.Tarif, pfad, 1, 1, 0);
    ModellInGrid(saetze, *MSFlexGrid9);
    int32_t breite = 0;
    FlexGridSpaltenBreiteAnpassen(*this, *MSFlexGrid9, breite, 0);
    // Selecting row 6 and running the click handler fills the copy-range fields and marks the row,
    // as a click on that row would.
    MSFlexGrid9->SetRow(6);
    MSFlexGrid9_Click();
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    ui::MsgBox(LetzterFehler, ui::vbOKOnly);
  }
}

void Frame17::MSFlexGrid9_Click() {
  const int32_t r = MSFlexGrid9->Row();
  try {
    const std::string nr = MSFlexGrid9->TextMatrix(r, 0);
    Text15[5]->setText(Q(nr));
    // The second field gets the row's number minus 1, so 120 gives 120 and 119. Errors here are
    // only kept in LetzterFehler, with no message.
    Text15[6]->setText(QString::number(vb::Val(nr) - 1));
    FlexGridZeileMarkieren(*MSFlexGrid9, r);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
  }
}

void Frame17::cmdNeueImpulswertigkeitStartBerechnen_Click() {
  // Reads the picked record and the file; what to compute from them is not decided yet.
  try {
    const int32_t r = MSFlexGrid9->Row();
    (void)MSFlexGrid9->TextMatrix(r, 1);
    (void)MSFlexGrid9->TextMatrix(r, 0);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
  }
  Sanduhr sanduhr;
}

void Frame17::cmdRb6Dump_Click() {
  std::string datei = Text(Label3[20]);
  // Nothing is dumped until the box has been opened for an input, because the file label stays
  // empty until then.
  if (datei.empty()) return;
  Sanduhr sanduhr;
  try {
    std::string csv;
    int32_t von = 0, bis = 0;
    RB6_DateiAlsCSVExportieren(datei, csv, von, bis, 900, true);
  } catch (const std::exception& e) {
    // Export errors are kept in LetzterFehler only.
    LetzterFehler = e.what();
  }
}

// This only hides the box. The next open overwrites the labels and the first three fields, but the
// offsets and copy fields keep their texts.
void Frame17::cmdNeueImpulswertigkeitZurueck_Click() { hide(); }

}  // namespace orvo
