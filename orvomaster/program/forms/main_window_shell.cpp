// The main window's shell: the buttons that open forms, end the program and toggle the log,
// and the small handlers of the window, its menus and fields.
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <algorithm>

#include "orvomaster/acquisition/operating_hours_panel.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/connection_settings.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/forms/settings_form.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_log.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/program_end.h"
#include "orvomaster/foundation/skip_on_fault.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/program/forms/main_window.h"
#include "orvomaster/program/forms/main_window_layout.h"
#include "orvomaster/program/forms/memory_file_fields.h"
#include "orvomaster/program/forms/window_texts.h"
#include "orvomaster/program/operator_scripts.h"
#include "orvomaster/rawtools/forms/raw_panel.h"
#include "orvomaster/readings/forms/readings_db_panel.h"
#include "platform/fs/file_system.h"
#include "platform/ini/ini_file.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace {

namespace vb = platform::vb;

// Twips of a length in pixels, and the other way, for the window's own measures.
int Tw(int pixels) { return pixels * 15; }

// Sets a width in twips; a negative width fails as a control's Width property did.
void Breite(QWidget* control, int twips) {
  if (twips < 0) vb::Raise(380);
  control->resize(Px(twips), control->height());
}

void Links(QWidget* control, int twips) { control->move(Px(twips), control->y()); }

// Sets a height in twips; a negative height fails as Breite does.
void Hoehe(QWidget* control, int twips) {
  if (twips < 0) vb::Raise(380);
  control->resize(control->width(), Px(twips));
}

void Oben(QWidget* control, int twips) { control->move(control->x(), Px(twips)); }

// The change list keeps at least this height, and the statement box above it between these
// heights, as far as the raw-data panel's height allows (twips).
constexpr int kAenderungslisteMin = 1200;
constexpr int kAnweisungMin = 600;
constexpr int kAnweisungMax = 1200;

void IniSchreiben(const char* key, const std::string& wert) {
  platform::ini::WritePrivateProfileString("ADOMaster" + MandantSuffix, key, wert, kOrvoIni);
}

}  // namespace

// --- Shell buttons -----------------------------------------------------------------------

void frmZuvereDirere::cmdEinstellungen_Click() {
  Sanduhr sanduhr;
  if (einstellungen_ == nullptr) {
    einstellungen_ = new frmEinstellungen(this);
    einstellungen_->setWindowFlag(Qt::Window);
  }
  einstellungen_->show();
}

void frmZuvereDirere::cmdMailEinstellungen_Click() {
  if (MailFormZeigen) MailFormZeigen();
}

void frmZuvereDirere::cmdVBZBerechnen_Click() {
  Sanduhr sanduhr;
  if (VbzFormZeigen) VbzFormZeigen();
}

void frmZuvereDirere::cmdAufKleberDrucken_Click() {
  if (AufkleberFormZeigen) AufkleberFormZeigen();
}

void frmZuvereDirere::cmdEnde_Click() {
  int16_t cancel = 0;
  Form_Unload(cancel);
}

void frmZuvereDirere::cmdLogEinAus_Click() {
  SkipOnFault([this] {
    Frame2->move(0, Frame2->y());
    Frame2->hide();
    Frame6->hide();
    Frame4->move(0, Frame4->y());
    if (!Frame4->isHidden()) {
      Frame4->hide();
      FlexGridSpaltenBreiteAusText(*this, *Grid1);
    } else {
      Frame4->show();
    }
  });
}

platform::vb::Variant frmZuvereDirere::GetTolvZeile(const std::string& /*tolvName*/) { return {}; }

// --- Window events -----------------------------------------------------------------------

void frmZuvereDirere::Form_Resize() {
  // The raw-data panel and the operating-hours panel reach up to the button column, which
  // stays within reach ("Master beenden" at its foot).
  SkipOnFault([this] { Breite(Frame10, Tw(Frame9->x()) - Tw(Frame10->x()) - 120); });
  SkipOnFault([this] { Breite(Frame14, Tw(Frame10->width()) - Tw(Frame14->x())); });
  SkipOnFault(
      [this] { Links(MSFlexGrid17, Tw(Frame14->width()) - Tw(MSFlexGrid17->width()) - 120); });
  SkipOnFault(
      [this] { Breite(MSFlexGrid13, Tw(MSFlexGrid17->x()) - Tw(MSFlexGrid13->x()) - 120); });
  SkipOnFault([this] { Breite(frame23, Tw(Frame9->x()) - Tw(frame23->x()) - 120); });
  SkipOnFault([this] { Links(cmdAenderungenAusfuehren, Tw(MSFlexGrid17->x())); });
  // The statement box and its button stand above the change list.
  SkipOnFault([this] { Links(frame10->Text25, Tw(MSFlexGrid17->x())); });
  SkipOnFault([this] { Links(frame10->cmdSQlAusfuehren, Tw(MSFlexGrid17->x())); });
  RohdatenHoeheAnpassen();
}

void frmZuvereDirere::RohdatenHoeheAnpassen() {
  // The panel ends at the window's bottom edge; the raw-row table scrolls inside what is left.
  SkipOnFault([this] { Hoehe(Frame10, Tw(Hauptflaeche->height()) - Tw(Frame10->y())); });
  SkipOnFault([this] { Hoehe(Frame14, Tw(Frame10->height()) - Tw(Frame14->y()) - 120); });
  SkipOnFault([this] { Hoehe(MSFlexGrid13, Tw(Frame14->height()) - Tw(MSFlexGrid13->y()) - 120); });
  // The right-hand column from the statement box down to "Alle Änderungen ausführen" and the
  // box "Nur Null Werte korregieren" at the frame's foot: the change list takes the height the
  // statement box leaves.
  QPushButton* ausfuehren = cmdAenderungenAusfuehren;
  QWidget* anweisung = frame10->Text25;
  QPushButton* sql = frame10->cmdSQlAusfuehren;
  int fuss = Tw(Frame14->height()) - 60;
  if (auto* nurNull = Frame14->findChild<QCheckBox*>("Check6")) {
    SkipOnFault([&] { Links(nurNull, Tw(MSFlexGrid17->x())); });
    SkipOnFault([&] { Oben(nurNull, fuss - Tw(nurNull->height())); });
    fuss = Tw(nurNull->y()) - 15;
  }
  SkipOnFault([&] { Oben(ausfuehren, fuss - Tw(ausfuehren->height())); });
  const int listeUnten = Tw(ausfuehren->y()) - 60;
  const int frei = listeUnten - Tw(anweisung->y()) - Tw(sql->height()) - 105;
  SkipOnFault([&] {
    Hoehe(anweisung, std::clamp(frei - kAenderungslisteMin, kAnweisungMin, kAnweisungMax));
  });
  SkipOnFault([&] { Oben(sql, Tw(anweisung->y()) + Tw(anweisung->height()) + 60); });
  SkipOnFault([&] { Oben(MSFlexGrid17, Tw(sql->y()) + Tw(sql->height()) + 45); });
  // In a window too low for it the list shrinks to nothing rather than lie under the button.
  SkipOnFault([&] { Hoehe(MSFlexGrid17, std::max(0, listeUnten - Tw(MSFlexGrid17->y()))); });
}

void frmZuvereDirere::Form_Unload(int16_t& cancel) {
  cancel = 0;
  if (entladen_) return;
  entladen_ = true;
  LogSchreiben(windowTitle().toStdString() + " beendet auf Computer " + Computername);
  if (OperatorScriptPresent(EndeBatchPfad)) {
    LogSchreiben("Starte " + EndeBatchPfad);
    StartOperatorScript(EndeBatchPfad, {});
  }
  ProgrammBeenden();
}

void frmZuvereDirere::Grid1_DblClick() {
  if (Grid1->MouseRow() == 0 && Grid1->MouseCol() == 0) FlexGridInZwischenablage(*Grid1);
}

// --- Menus -------------------------------------------------------------------------------

void frmZuvereDirere::mnuEinstellungen_Click() {
  Sanduhr sanduhr;
  frmEinstellungen form(this);
  form.exec();
}

void frmZuvereDirere::mnuImport_Click() {
  if (Frame6->isHidden()) {
    Frame6->move(0, Px(fensterlage::kUntenOben));
    Frame6->show();
    Frame6->raise();
  } else {
    Frame6->hide();
  }
}

void frmZuvereDirere::mnuUpdate_Click() {
  Sanduhr sanduhr;
  if (UpdateFormZeigen) UpdateFormZeigen();
}

void frmZuvereDirere::mnuMaileinstellungen_Click() {
  Frame7->setTitle(QString("Einstellungen [Rev%1]").arg(kProgrammRevision));
  Frame7->move(0, Px(2280));
  Frame7->show();
  Frame7->raise();
}

void frmZuvereDirere::mnuTblZStaende_Click() {
  frame18->move(0, 0);
  if (frame18->isHidden()) {
    frame18->show();
    frame18->raise();
    frame18->setTitle(QString::fromStdString(ZStaendeTitel(platform::fs::AppExeName())));
  } else {
    frame18->hide();
  }
}

void frmZuvereDirere::mnuTolvCfg_Click() { frame23->TolvCfg_Click(); }

void frmZuvereDirere::mnuRohdatenPruefen_Click() {
  Sanduhr sanduhr;
  Timer1VorRohdatenPruefen = Timer1.Enabled();
  Timer2VorRohdatenPruefen = Timer2.Enabled();
  Timer1.SetEnabled(false);
  Timer2.SetEnabled(false);
  if (RohdatenPruefenZeigen) RohdatenPruefenZeigen(*MSFlexGrid1);
}

void frmZuvereDirere::mnuVBZListeBerechnen_Click() {
  if (VbzListeFormZeigen) VbzListeFormZeigen();
}

// --- Fields ------------------------------------------------------------------------------

void frmZuvereDirere::MSFlexGrid6_Click() {
  if (MSFlexGrid6 == nullptr) return;
  PositionsfelderFuellen(*MSFlexGrid6, MSFlexGrid6->Row(), AktTolv, Text12);
}

void frmZuvereDirere::Datumsfeld_DblClick(QLineEdit& feld, bool nurDatum) {
  if (!DatumWaehlen) return;
  const std::string tag = DatumWaehlen();
  const bool nehmen = nurDatum ? vb::IsDate(vb::Variant(tag)) : !tag.empty();
  if (nehmen) feld.setText(QString::fromStdString(tag));
}

void frmZuvereDirere::Text3_Change() { IniSchreiben("MaxDat", Text3->text().toStdString()); }

void frmZuvereDirere::Text4_Change(int index) {
  if (index != 2) return;
  const std::string text = Text4[2]->text().toStdString();
  if (vb::IsNumeric(vb::Variant(text))) IniSchreiben("AnzDurchgang", text);
}

void frmZuvereDirere::Timer1_Timer() {
  if (Timer1Laeuft == 1) return;
  Timer1Laeuft = 1;
  std::array<bool, 4> zustand{};
  SkipOnFault([&] {
    if (Comm1 == nullptr) return;
    zustand = {Comm1->CTSHolding(), Comm1->DTREnable(), Comm1->CDHolding(), Comm1->RTSEnable()};
  });
  for (size_t i = 0; i < Check1.size(); ++i) Check1[i]->setChecked(zustand[i]);
  Timer1Laeuft = 0;
}

}  // namespace orvo
