#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/collector_basis.h"
#include "orvomaster/database/state.h"
#include "orvomaster/program/connections.h"
#include "orvomaster/program/forms/main_window.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"

// For tests of the main window on Mandant 005 (CollectorBasis, the raw data on the embedded
// engine) with Tolv collectors on the TCP modem "TCP": every message box is recorded in
// `meldungen_` and answered with `antwort_`. The test adds its collectors, then opens the
// window with FensterOeffnen.
namespace orvo::testing {

class CollectorWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui::SetMsgBoxAnswerer([this](const std::string& text, int, const std::string&) {
      meldungen_.push_back(text);
      return antwort_;
    });
    basis_ = std::make_unique<CollectorBasis>();
    rohdatenTyp = 1;
    basis_->Basis({"INSERT INTO MODEM (ModemName, Com) VALUES ('TCP', '7')"});
  }
  void TearDown() override {
    fenster_.reset();
    basis_.reset();
    platform::ui::SetMsgBoxAnswerer({});
  }

  // Collector `nr` named `name`, a Tolv logger with `eingaenge` inputs at node `knoten` on
  // modem `modem` (address 127.0.0.1, port 10000).
  void TolvSammler(int nr, const std::string& name, int knoten, const std::string& modem,
                   int eingaenge) {
    basis_->Basis(
        {"INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, IERTyp, "
         "IP_POrt) VALUES (" +
         std::to_string(nr) + ", '" + name + "', " + std::to_string(knoten) + ", '" + modem +
         "', '127.0.0.1', " + std::to_string(eingaenge) + ", 'Tolv', 10000)"});
  }

  // The window, connected, with the collector list loaded: `zeilen` grid rows expected.
  void FensterOeffnen(int zeilen) {
    fenster_ = std::make_unique<frmZuvereDirere>();
    ConnectProgram(fenster_.get());
    fenster_->DatensammlerListeLaden();
    ASSERT_EQ(fenster_->MSFlexGrid1->Rows(), zeilen);
  }

  // The grid row of a collector, -1 when it is not listed.
  int Zeile(const std::string& name) const {
    for (int r = 1; r < fenster_->MSFlexGrid1->Rows(); ++r) {
      if (fenster_->MSFlexGrid1->TextMatrix(r, 1) == name) return r;
    }
    return -1;
  }

  int antwort_ = 1;  // OK
  std::unique_ptr<CollectorBasis> basis_;
  std::unique_ptr<frmZuvereDirere> fenster_;
  std::vector<std::string> meldungen_;
};

}  // namespace orvo::testing
