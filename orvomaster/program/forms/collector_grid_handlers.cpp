// The collector grid's handlers: the click that selects a collector, the double click that
// reports its reading ranges, assigns its portal databox and switches its online read-out,
// the meter-source list, and the single-collector panel's list of last reading times.
#include <QtGui/QFont>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <exception>
#include <functional>

#include "orvomaster/acquisition/collector_inputs.h"
#include "orvomaster/acquisition/collector_record_load.h"
#include "orvomaster/acquisition/newest_readings.h"
#include "orvomaster/acquisition/slave_info_display.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/counterfiles/forms/all_meter_reset_panel.h"
#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/database/query_lists.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/grid_editing.h"
#include "orvomaster/foundation/grid_result_fill.h"
#include "orvomaster/foundation/skip_on_fault.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/masterdata/reading_times.h"
#include "orvomaster/portal/portal_lookups.h"
#include "orvomaster/program/forms/main_window.h"
#include "platform/db/ado_enums.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace {

namespace vb = platform::vb;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The online mark of a collector row (column 2): green while it is read online.
constexpr int32_t kOnlineGruen = 0x00FF00;
constexpr int32_t kOnlineWeiss = 0xFFFFFF;
constexpr int32_t kOnlineSpalte = 2;

// The fixed entries after a collector's memory files in Combo2, with their file numbers.
constexpr int32_t kMBusMitDatum = 77;
constexpr int32_t kAnalogMitDatum = 33;

// The collector record of grid row `zeile`; VB error 9 when the list has no such element.
TolvTyp& Element(int32_t zeile) {
  return TolvListe[static_cast<size_t>(
      CheckedIndex(zeile, static_cast<int32_t>(TolvListe.size()) - 1))];
}

// The two buttons whose captions name the collector are narrower than the longest names; a
// smaller font shows them whole.
void KleineSchrift(QWidget& taste) {
  QFont klein = taste.font();
  klein.setPointSizeF(klein.pointSizeF() * 0.8);
  taste.setFont(klein);
}

}  // namespace

void frmZuvereDirere::CollectorGridAnbinden() {
  Combo2 = new QComboBox(Frame6);
  Combo2->setObjectName("Combo2");
  Combo2->setGeometry(Px(1680), Px(660), Px(3000), Px(315));
  cmdASCIIDatenholen = new QPushButton("Start Datenholen", Frame13);
  cmdASCIIDatenholen->setObjectName("cmdASCIIDatenholen");  // placed with the fetch buttons
  KleineSchrift(*cmdASCIIDatenholen);
  // The overflow check stands below the reset button of Frame25, which grows to hold it and
  // the collector maintenance's buttons below it.
  cmdZDateiPruefen = new QPushButton(frame25);
  cmdZDateiPruefen->setObjectName("cmdZDateiPruefen");
  cmdZDateiPruefen->setGeometry(Px(120), Px(1650), Px(2640), Px(360));
  cmdZDateiPruefen->hide();
  KleineSchrift(*cmdZDateiPruefen);
  frame25->resize(frame25->width(), Px(2850));
  cmdZaehlerilsteVonBisTm = Frame2->findChild<QPushButton*>("cmdZaehlerilsteVonBisTm");

  connect(MSFlexGrid1, &platform::ui::FlexGrid::DblClick, this, [this] { MSFlexGrid1_DblClick(); });
  connect(Combo2, &QComboBox::activated, this, [this] {
    if (Combo2Click) Combo2Click();
  });
  if (cmdZaehlerilsteVonBisTm != nullptr) {
    connect(cmdZaehlerilsteVonBisTm, &QPushButton::clicked, this,
            [this] { cmdZaehlerilsteVonBisTm_Click(); });
  }
}

void frmZuvereDirere::MSFlexGrid1_Click() {
  Sanduhr sanduhr;
  try {
    AktTolvZeile = MSFlexGrid1->Row();
    FlexGridZeileMarkieren(*MSFlexGrid1, -1);
    TolvTyp& element = Element(AktTolvZeile);
    AktTolv.Status = vb::UCase(AktTolv.Status.str());
    // Only the collector whose link is open keeps its live state: two collectors on different
    // links may share a node address, so the collector number decides.
    if (vb::InStr(AktTolv.Status.str(), "OK") > 0 && element.iernr == AktTolv.iernr) {
      element = AktTolv;
    } else {
      AktTolv = element;
    }
    const std::string& name = AktTolv.iername;
    cmdZDateiPruefen->setText(Q("Prüfe " + name + " auf Überlauf"));
    cmdZDateiPruefen->setVisible(name.find('Z') != std::string::npos);
    cmdASCIIDatenholen->setText(Q("Start Datenholen " + name));
    if (!Frame2->isHidden()) {
      if (auto* grid = Frame2->findChild<platform::ui::FlexGrid*>("MSFlexGrid2")) {
        Tolv_SlaveinfoAnzeigenAllgemein(*this, AktTolv, *grid);
      }
    }
    // The record holds memory files 0 to 11; a larger count names no further file.
    Combo2->clear();
    const int32_t letzte = std::min<int32_t>(AktTolv.HS_AnzDateien, kMaxHSDateiNr);
    for (int32_t i = 0; i <= letzte; ++i) {
      const TolvHSDatei& datei = AktTolv.HS_Datei[static_cast<size_t>(i)];
      if (!datei.HS_DName.empty()) Combo2->addItem(Q(datei.HS_DName), int(datei.HS_Nr));
    }
    Combo2->addItem("MBus_Mit_Datum", kMBusMitDatum);
    Combo2->addItem("Analog_Mit_Datum", kAnalogMitDatum);
    if (!Frame10->isHidden()) {
      Frame10->setTitle(Q("Rohdaten " + name));
      if (cmdHS_Info_aus_HauptspeicherClick) cmdHS_Info_aus_HauptspeicherClick();
    }
    Combo2->setCurrentIndex(0);
    if (Combo2Click) Combo2Click();
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
  }
}

void frmZuvereDirere::MSFlexGrid1_DblClick() {
  Sanduhr sanduhr;
  const int32_t mausZeile = MSFlexGrid1->MouseRow();
  if (mausZeile == 0 && MSFlexGrid1->MouseCol() == 0) {
    FlexGridInZwischenablage(*MSFlexGrid1);
    return;
  }
  // A failing step is logged and the next one runs.
  const auto schritt = [](const std::function<void()>& tun) {
    std::string fehler;
    if (SkipOnFault(tun, &fehler)) return;
    LetzterFehler = fehler;
    LogSchreiben("Fehler fehler_MSFlexGrid1_DblClick error=" + fehler + " Status = ");
  };

  // Empty until a step sets it, which reads as 0 as VB compared it.
  vb::Variant rc;
  schritt([&] {
    TolvTyp& element = Element(AktTolvZeile);
    if (MandantNr == "1450") {
      // The ranges go into the element, which the report below shows.
      rc = vb::Variant(ADO_Tolv_GetZaehlerMaxTm(element));
    } else {
      int32_t nr = element.iernr;
      rc = ADO_Tolv_GetInfoAll(element, nr, true);
    }
  });
  schritt([&] { AktTolv = Element(AktTolvZeile); });
  schritt([&] {
    if (AktTolv.Databox_id != 0) return;
    const int32_t databox = vb::CLng(vb::Variant(
        LumioGetDatabox_ID_AusNrUName(adoExport, AktTolv.Customer_id, AktTolv.iername, MandantNr)));
    AktTolv.Databox_id = databox;
    if (adobasis.State() == platform::db::adStateOpen) {
      adobasis.Execute("update ier SET databox_id = " + std::to_string(databox) +
                       " WHERE IERNr = " + std::to_string(AktTolv.iernr));
    }
  });
  schritt([&] {
    const bool erfolgreich = rc.IsEmpty() || (vb::IsNumeric(rc) && vb::CDbl(rc) == 0);
    if (!erfolgreich) {
      LogZeile("Fehler ADO_Tolv_GetZaehlerMaxTm lesen " + AktTolv.iername + " rc=" + vb::CStr(rc));
      return;
    }
    LogZeile("ADO_Tolv_GetZaehlerMaxTm erfolgreich gelesen " + AktTolv.iername);
    for (int32_t i = 1; i <= AktTolv.AnzEing; ++i) {
      TolvEing& eing = AktTolv.Eing[static_cast<size_t>(CheckedIndex(i, kMaxEingNr))];
      LogZeile(AktTolv.iername + "  E" + std::to_string(i) + "  lznr=" + std::to_string(eing.lznr) +
               " DT von " + vb::CStr(vb::Variant(TmToDateTage(eing.TmVon))) + " DT bis " +
               vb::CStr(vb::Variant(TmToDateTage(eing.PeakLastReadTm))) +
               " LastZStand = " + vb::CStr(vb::Variant(eing.PeakLastReadZStand)));
    }
  });
  schritt([&] {
    if (AktTolv.iername != "S2820") return;
    AktTolv.AnzEing = 16;
    AktTolv.HS_Datei[0].HS_AnzEing = 16;
  });
  schritt([&] { ADO_Tolv_Zaehler_Laden(AktTolv); });
  schritt([&] {
    if (!chkOnline->isChecked()) return;
    MSFlexGrid1->SetRow(mausZeile);
    MSFlexGrid1->SetCol(kOnlineSpalte);
    TolvTyp& element = Element(AktTolvZeile);
    if (MSFlexGrid1->CellBackColor() == kOnlineGruen) {
      element.OnlineLesen = 0;
      LogSchreiben("Online für " + AktTolv.iername + " gestoppt.");
      MSFlexGrid1->SetCellBackColor(kOnlineWeiss);
    } else {
      LogSchreiben("Online für " + AktTolv.iername + " gestartet.");
      element.OnlineLesen = 1;
      MSFlexGrid1->SetCellBackColor(kOnlineGruen);
    }
  });
}

void frmZuvereDirere::ADO_ZQellenLaden(QComboBox& combo) {
  std::string sql =
      " SELECT zaehler.ZQUELLE from Zaehler GROUP BY zaehler.ZQUELLE ORDER BY zaehler.ZQUELLE;";
  ADO_ComboFuellen(sql, combo, "ZQUELLE", "", vb::Variant(), "");
}

void frmZuvereDirere::cmdZaehlerilsteVonBisTm_Click() {
  std::string fehler;
  {
    Sanduhr sanduhr;
    const bool fertig = SkipOnFault(
        [&] {
          TolvTyp& element = Element(AktTolvZeile);
          GridQueryResult ergebnis;
          if (!LetzteLesezeitenLesen(adobasis, MSFlexGrid1->TextMatrix(AktTolvZeile, 1),
                                     ergebnis)) {
            vb::Raise(3709, LetzterFehler);
          }
          const std::vector<Lesezeit> zeilen = Lesezeiten(ergebnis);
          FillGridFromResult(*MSFlexGrid6, ergebnis, "", "", "", false);
          MSFlexGrid6->SetCols(7);
          for (size_t r = 0; r < zeilen.size(); ++r) {
            int32_t tm = zeilen[r].tm;
            MSFlexGrid6->SetTextMatrix(static_cast<int32_t>(r) + 1, 6, TmToText(tm));
          }
          const auto zeiten = LesezeitenDerEingaenge(zeilen, kMaxEingNr, [&](int32_t eingang) {
            return int32_t(element.Eing[static_cast<size_t>(eingang)].Tarif);
          });
          for (const auto& [eingang, tm] : zeiten) {
            element.Eing[static_cast<size_t>(eingang)].PeakLastReadTm = tm;
          }
          int32_t breite = 0;
          FlexGridSpaltenBreiteAnpassen(*this, *MSFlexGrid6, breite, 0);
        },
        &fehler);
    if (fertig) return;
  }
  LetzterFehler = fehler;
  platform::ui::MsgBox(LetzterFehler);
}

}  // namespace orvo
