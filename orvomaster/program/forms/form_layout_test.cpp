// Every form and panel the program builds, as the operator sees them after a real start on a
// Mandant: no control reaches outside its frame, no panel lies over another unless it is meant
// to cover it (and is opaque then), no caption is cut in the font used; the windows that
// remember their place keep their size when opened again; no window but the program's own
// forms is on the screen. Each state is also saved as a picture (snapshots/layout_*.png).
#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orvomaster/acquisition/link_host.h"
#include "orvomaster/acquisition/operating_hours_panel.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/forms/settings_form.h"
#include "orvomaster/database/state.h"
#include "orvomaster/exports/forms/label_form.h"
#include "orvomaster/exports/forms/mail_form.h"
#include "orvomaster/exports/forms/update_form.h"
#include "orvomaster/foundation/date_picker.h"
#include "orvomaster/foundation/program_end.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "orvomaster/program/connections.h"
#include "orvomaster/program/forms/main_window.h"
#include "orvomaster/program/forms/meter_list_panel.h"
#include "orvomaster/program/forms/readings_list_form.h"
#include "orvomaster/program/forms/single_collector_panel.h"
#include "orvomaster/program/startup_instance_lock.h"
#include "orvomaster/program/startup_sequence.h"
#include "orvomaster/rawtools/forms/import_panel.h"
#include "orvomaster/rawtools/forms/raw_check_form.h"
#include "orvomaster/rawtools/forms/raw_panel.h"
#include "orvomaster/readings/forms/readings_db_panel.h"
#include "orvomaster/virtualmeters/forms/vbz_list_window.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/layout_check.h"
#include "platform/ui/testing/snapshot.h"
#include "platform/ui/unattended.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
using ui::testing::LayoutFaults;
using ui::testing::LayoutRules;

// The lower panels of the main window share one place and each is shown over the others; the
// raw-row table lies over the raw-data panel's list; the settings and the readings-database
// panel lie over the window's top part. The button column stays within reach whatever is
// shown; the meter list alone has its own buttons where the column's upper part is, and leaves
// the rest of it with "Master beenden" free.
LayoutRules HauptfensterRegeln(bool spalteFrei = true) {
  LayoutRules regeln;
  regeln.covering = {"Frame2",  "Frame4",  "Frame6",  "Frame7", "Frame10",
                     "Frame12", "Frame14", "Frame18", "Frame23"};
  regeln.uncovered = {spalteFrei ? "Frame9" : "cmdEnde"};
  return regeln;
}

// A window's place and size as a test's reader wants to see them.
std::string Ort(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
         "x" + std::to_string(r.height());
}

std::string Zeilen(const std::vector<std::string>& fehler) {
  std::string text;
  for (const std::string& f : fehler) text += "  " + f + "\n";
  return text;
}

// Mandant 600 with two TCP collectors, started as the operator starts it (with `worte` on the
// command line). The process end is recorded, message boxes are answered and collected.
class FormLayoutTest : public ::testing::Test {
 protected:
  FormLayoutTest() {
    basis_ = std::make_unique<MeterBasis>("600");
    SetProcessExit([this](int status) { exits_.push_back(status); });
    ui::SetMsgBoxAnswerer([this](const std::string& text, int, const std::string&) {
      meldungen_.push_back(text);
      return 1;
    });
    basis_->Basis({"INSERT INTO MODEM (ModemName, Com) VALUES ('TCP', '1')",
                   "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, "
                   "IERTyp, IP_POrt) VALUES (1, 'S0001', 1, 'TCP', '127.0.0.1', 16, 'Tolv', 1)",
                   "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, "
                   "IERTyp, IP_POrt) VALUES (2, 'Z0002', 2, 'TCP', '127.0.0.1', 16, 'Quelm', 1)"});
  }
  ~FormLayoutTest() override {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w != fenster_.get() && w->isVisible()) w->close();
    }
    fenster_.reset();
    ResetLinkHost();
    InstanzSperreFreigeben();
    SetProcessExit(nullptr);
    ui::SetMsgBoxAnswerer(nullptr);
    ui::SetUnattended(false);
    basis_.reset();
  }

  void Starten(const std::string& worte) {
    adobasis.Close();
    rohdaten.Close();
    daoBasis.Close();
    Kommandozeile = worte;
    fenster_ = std::make_unique<frmZuvereDirere>();
    ConnectProgram(fenster_.get());
    HauptfensterLaden(*fenster_, zustand_);
    ASSERT_TRUE(exits_.empty());
    ASSERT_TRUE(fenster_->isVisible());
    QApplication::processEvents();
  }

  frmZuvereDirere& F() { return *fenster_; }
  QPushButton* Taste(const char* name) { return F().findChild<QPushButton*>(name); }

  // The window as after the start: the log shown, every other lower panel hidden.
  void Grundzustand() {
    const std::vector<QWidget*> panels = {F().Frame2,  F().Frame6,  F().Frame7, F().Frame10,
                                          F().Frame12, F().frame18, F().frame23};
    for (QWidget* panel : panels) panel->hide();
    F().Frame4->show();
  }

  // The faults of `form` in its present state, its picture saved under `name`.
  std::string Pruefen(QWidget& form, const std::string& name, const LayoutRules& regeln = {}) {
    QApplication::processEvents();
    ui::testing::SaveSnapshot(form, "layout_" + name);
    const std::vector<std::string> fehler = LayoutFaults(form, regeln);
    return fehler.empty() ? "" : name + ":\n" + Zeilen(fehler);
  }

  // The texts the status label and the progress labels get while the program works, longest
  // first: each must fit its label.
  std::string LaufendeTexte(const std::string& name) {
    std::string fehler;
    struct Texte {
      QWidget* panel;  // the lower panel that shows the label, none for the window's own
      QLabel* label;
      std::vector<std::string> liste;
    };
    const std::vector<Texte> texte = {
        {nullptr,
         F().lbstatus,
         {"Starte Datenholen am : So  13.12.2026  23:45:00   [in 86399 sec] Sende Mail um "
          "13.12.2026 06:00:00 ",
          "Quelm_DatenholenAlleDateienAusHS beendet rc = -2147221504",
          "Lese S0012 Pos = 21400  Sa 21.11.2026 04:58:20 [f=0/ R=7400] Anz gespeichert=72000",
          "Verbunden mit 1234[192.168.100.200]"}},
        {F().Frame2,
         dynamic_cast<Frame2*>(F().Frame2)->Label4_0,
         {"Lese 65535 von 65535  31.12.2026 23:45:00"}},
        {F().Frame6,
         F().frame6->Label3[7],
         {"FEHLER Lese Slave-Info S0001 rc = -2147221504", "Slave-Info gelesen S0001",
          "S0001 Datei 12 von 12"}},
    };
    for (const Texte& t : texte) {
      Grundzustand();
      if (t.panel != nullptr) {
        F().Frame4->hide();
        t.panel->show();
      }
      const QString vorher = t.label->text();
      for (const std::string& text : t.liste) {
        t.label->setText(QString::fromStdString(text));
        fehler += Pruefen(F(), name + "_text", HauptfensterRegeln());
      }
      t.label->setText(vorher);
    }
    return fehler;
  }

  // The main window with each lower panel open in turn, and with the texts it shows at work.
  std::string HauptfensterPruefen(const std::string& ansicht) {
    const std::vector<std::pair<std::string, std::function<void()>>> zustaende = {
        {"start", [] {}},
        {"single_collector", [this] { F().cmdSlaveInfoEinAus->click(); }},
        {"import", [this] { F().mnuImport->trigger(); }},
        {"raw_data", [this] { Taste("cmdDatenVomTolv")->click(); }},
        {"raw_table",
         [this] {
           Taste("cmdDatenVomTolv")->click();
           F().frame10->Text2[5]->setText("01.01.2026");
           F().frame10->Text2[6]->setText("02.01.2026");
           F().frame10->cmdZeitRaumAnzeigen->click();
         }},
        {"meter_list", [this] { Taste("cmdZaehlerListeTolv")->click(); }},
        {"operating_hours", [this] { F().mnuTolvCfg->trigger(); }},
        {"readings_table", [this] { F().mnuTblZStaende->trigger(); }},
        {"mail_settings", [this] { F().mnuMaileinstellungen->trigger(); }},
    };
    std::string fehler;
    for (const auto& [name, oeffnen] : zustaende) {
      Grundzustand();
      oeffnen();
      fehler += Pruefen(F(), "main_window_" + ansicht + "_" + name,
                        HauptfensterRegeln(name != "meter_list"));
    }
    fehler += LaufendeTexte("main_window_" + ansicht);
    Grundzustand();
    return fehler;
  }

  std::unique_ptr<MeterBasis> basis_;
  std::unique_ptr<frmZuvereDirere> fenster_;
  StartZustand zustand_;
  std::vector<int> exits_;
  std::vector<std::string> meldungen_;
};

TEST_F(FormLayoutTest, TheMainWindowInTheNormalView) {
  Starten("-M600");
  EXPECT_EQ(HauptfensterPruefen("normal"), "");
}

TEST_F(FormLayoutTest, TheMainWindowInTheDeveloperView) {
  Starten("-M600 vaspo");
  EXPECT_EQ(HauptfensterPruefen("developer"), "");
}

// The forms the main window opens, each as it opens.
TEST_F(FormLayoutTest, TheFormsTheWindowOpens) {
  Starten("-M600 vaspo");
  auto einstellungen = []() -> QWidget* {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible() && dynamic_cast<frmEinstellungen*>(w) != nullptr) return w;
    }
    return nullptr;
  };
  struct Form {
    const char* name;
    std::function<QWidget*()> oeffnen;
  };
  const std::vector<Form> formen = {
      {"settings",
       [&] {
         F().cmdEinstellungen->click();
         return einstellungen();
       }},
      {"mail",
       [&]() -> QWidget* {
         F().cmdMailEinstellungen->click();
         return &MailFormLaden();
       }},
      {"update",
       [&]() -> QWidget* {
         F().mnuUpdate->trigger();
         return &UpdateFormLaden();
       }},
      {"labels",
       [&]() -> QWidget* {
         F().cmdAufKleberDrucken->click();
         return &AufkleberFormLaden();
       }},
      {"consumption_local",
       [&]() -> QWidget* {
         F().mnuVBZListeBerechnen->trigger();
         return &VbzLokalFensterZeigen(&F());
       }},
      {"consumption_portal",
       [&]() -> QWidget* {
         F().cmdVBZBerechnen->click();
         return &VbzPortalFensterZeigen(&F());
       }},
      {"raw_data_check",
       [&]() -> QWidget* {
         F().mnuRohdatenPruefen->trigger();
         return F().findChild<QWidget*>("frmRohdatenPruefen");
       }},
      {"readings_list",
       [&]() -> QWidget* {
         F().zaehlerliste->cmdZstaendeAnzeigenAm_Click();
         return &F().zaehlerliste->Liste();
       }},
  };
  std::string fehler;
  for (const Form& form : formen) {
    QWidget* fenster = form.oeffnen();
    ASSERT_NE(fenster, nullptr) << form.name;
    fehler += Pruefen(*fenster, form.name);
    fenster->close();
  }
  frmCalendar kalender(&F());
  fehler += Pruefen(kalender, "date_picker");
  EXPECT_EQ(fehler, "");
}

// The windows that store their place: closed and opened five times, each comes back as it was.
TEST_F(FormLayoutTest, RememberedWindowsKeepTheirSizeWhenOpenedAgain) {
  Starten("-M600 vaspo");
  const std::vector<std::pair<const char*, std::function<QWidget*()>>> fenster = {
      {"frmRohdatenPruefen",
       [this]() -> QWidget* {
         F().mnuRohdatenPruefen->trigger();
         return F().findChild<QWidget*>("frmRohdatenPruefen");
       }},
      {"VBZListeBerechnen", [this]() -> QWidget* { return &VbzLokalFensterZeigen(&F()); }},
      {"frm_Lumio_VBZListeBerechnen",
       [this]() -> QWidget* { return &VbzPortalFensterZeigen(&F()); }},
      {"frmZaehlerstaendeAusRohdaten",
       [this]() -> QWidget* {
         F().zaehlerliste->cmdZstaendeAnzeigenAm_Click();
         return &F().zaehlerliste->Liste();
       }},
  };
  for (const auto& [name, oeffnen] : fenster) {
    std::vector<std::string> orte;
    for (int mal = 0; mal < 6; ++mal) {
      QWidget* form = oeffnen();
      ASSERT_NE(form, nullptr) << name;
      QApplication::processEvents();
      orte.push_back(Ort(form->frameGeometry()));
      form->close();
      QApplication::processEvents();
    }
    for (size_t i = 1; i < orte.size(); ++i) EXPECT_EQ(orte[i], orte[0]) << name << " " << i;
  }
}

// After the start only the main window stands on the screen: nothing of a hidden form (the
// link controls' collector grid) becomes a window of its own.
TEST_F(FormLayoutTest, NoStrayWindowAfterTheStart) {
  Starten("-M600");
  std::vector<std::string> fremde;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && w != fenster_.get()) {
      fremde.push_back(w->objectName().toStdString() + " (" + w->metaObject()->className() + ")");
    }
  }
  EXPECT_EQ(fremde, std::vector<std::string>{});
  EXPECT_NE(F().Comm1, nullptr);  // the link host was loaded by the start
}

}  // namespace
}  // namespace orvo
