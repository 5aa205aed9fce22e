#pragma once

#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/mandant_mariadb.h"
#include "orvomaster/portal/testing/portal_schema.h"
#include "platform/ui/message_box.h"

// For the raw-data tools' tests on the private MariaDB server: Mandant 005 with the pieces the
// tests share, each set up on request, and the message answerer cleared when the test ends.
namespace orvo {

class RawToolsMariaDbFixture : public MandantMariaDbTest {
 protected:
  void TearDown() override {
    platform::ui::SetMsgBoxAnswerer({});
    MandantMariaDbTest::TearDown();
  }

  // The portal tables on the scratch database as adoExport.
  void PortalOeffnen() {
    adoExport.Open(ConnectionText());
    testing::LoadPortalSchema(adoExport);
  }

  // MINMAXTM on rohdaten, in the server's layout, with memory file 0 of S0012 at MaxTm 5.
  static void MinMaxTmAnlegen() {
    rohdaten.Execute("CREATE TABLE MINMAXTM (Tabelle VARCHAR(50), DateiNr INT, MaxTm INT)");
    rohdaten.Execute("INSERT INTO MINMAXTM VALUES ('S0012', 0, 5)");
  }

  // Every question answered Yes, every message text kept in meldungen_.
  void JaAntworten() {
    platform::ui::SetMsgBoxAnswerer([this](const std::string& text, int, const std::string&) {
      meldungen_.push_back(text);
      return platform::ui::vbYes;
    });
  }

  std::vector<std::string> meldungen_;
};

}  // namespace orvo
