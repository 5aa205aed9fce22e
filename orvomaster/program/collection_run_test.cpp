#include "orvomaster/program/collection_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/acquisition/collector_list.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/logger_readout_basis.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/program/testing/log_texts.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

using testing::Count;

TEST(CollectionRunRules, OnlyAWholeOkCountsAsRead) {
  const struct {
    const char* text;
    bool read;
  } cases[] = {{"OK", true},  {"Ok", true},      {"ok", true},
               {"", false},   {"Fehler", false}, {"Fehler Verbindung zu Okerwerk getrennt", false},
               {"OK ", false}};
  for (const auto& c : cases) EXPECT_EQ(Gelesen(c.text), c.read) << c.text;
}

// Three collectors from the real list loader: T12, a Tolv logger on loopback; T13, whose port
// refuses; T14, whose address is "GESCHLOSSEN".
TEST(CollectionRun, ReadsEachCollectorOnceRetriesTheFailedOneAndMarksTheMail) {
  testing::LoggerReadoutBasis b(24);
  b.Records(5);
  b.basis.Basis({
      "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, IERTyp, "
      "IP_Port, TmOutRead, TmOutConnect) VALUES (2, 'T13', 13, 'TCP', '127.0.0.1', 8, 'Tolv', "
      "1, 1, 1)",
      "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, IERTyp, "
      "IP_Port, TmOutRead, TmOutConnect) VALUES (3, 'T14', 14, 'TCP', 'GESCHLOSSEN', 8, "
      "'Tolv', 1, 1, 1)",
  });
  platform::ui::FlexGrid collectors;
  Kesk_ListeLadenInFlexgrid(adobasis, collectors, "T", "");
  ASSERT_EQ(collectors.Rows(), 4) << LetzterFehler;
  ASSERT_EQ(TolvListe.size(), 4u);
  ASSERT_GE(AdressSpalte(collectors), 0);
  collectors.SetCols(11);
  // An earlier error text holding "ok" does not count as read.
  collectors.SetTextMatrix(1, 10, "Fehler Verbindung zu Okerwerk");
  collectors.SetRow(1);
  platform::ui::FlexGrid log;
  log.SetCols(2);
  log.SetRows(1);
  log.SetFixedRows(1);
  PlainStatusLabel label;
  std::string mail;
  std::string mail_error;
  Datenholen d{collectors, log, label, mail, b.tcp, b.comm, {}};
  SammelLaufWerte werte;
  werte.MaxDurchgang = 2;

  ADO_Tolv_DatenHolenPeakASCIIAlle(d, werte, mail_error);

  EXPECT_EQ(collectors.TextMatrix(1, 10), "Ok");
  EXPECT_EQ(collectors.TextMatrix(2, 10), "");
  EXPECT_EQ(collectors.TextMatrix(3, 10), "OK");
  EXPECT_EQ(Count(mail, "Starte Datenholen für T12"), 1);
  EXPECT_EQ(Count(mail, "Starte Datenholen für T13"), 2);
  EXPECT_EQ(Count(mail, "Fehler Connect! T13"), 2);
  EXPECT_EQ(Count(mail, "T14"), 0);
  EXPECT_EQ(testing::LoggerReadoutBasis::Rows().size(), 5u);
  EXPECT_EQ(mail_error, "_Fehler festgestellt");
  EXPECT_NE(b.tcp.State(), platform::net::Winsock::sckConnected);
  // The read rows got their quarter-hour slot fields.
  EXPECT_EQ(RawRows(rohdaten, "SELECT COUNT(*) FROM T12 WHERE TmPeaknr IS NULL"),
            std::vector<std::string>{"0"});

  // A start row below the collectors: nothing is read or counted.
  std::string second_error;
  collectors.SetRow(3);
  collectors.SetTextMatrix(2, 10, "");
  mail.clear();
  ADO_Tolv_DatenHolenPeakASCIIAlle(d, werte, second_error);
  EXPECT_EQ(Count(mail, "Starte Datenholen"), 0);
  EXPECT_EQ(second_error, "");
}

}  // namespace
}  // namespace orvo

namespace orvo {
namespace {

// The cancel texts as the buttons leave them during the first collector's read (set at the end
// of that read, where the read lets the event loop run): "Abbrechen" lets the walk go on,
// "AbbrechenAlle" ends it without the count of unread rows.
TEST(CollectionRun, ACancelDuringAReadStopsOnlyWhatItsTextSays) {
  const struct {
    const char* cancel;
    int t14_reads;
    const char* mail_error;
  } cases[] = {{"Abbrechen", 1, "_Fehler festgestellt"}, {"AbbrechenAlle", 0, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cancel);
    testing::LoggerReadoutBasis b(24);
    b.Records(5);
    b.basis.Basis({
        "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, IERTyp, "
        "IP_Port, TmOutRead, TmOutConnect) VALUES (2, 'T13', 13, 'TCP', '127.0.0.1', 8, "
        "'Tolv', 1, 1, 1)",
        "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, IERTyp, "
        "IP_Port, TmOutRead, TmOutConnect) VALUES (3, 'T14', 12, 'TCP', '127.0.0.1', 8, "
        "'Tolv', " +
            std::to_string(b.port) + ", 1, 2)",
    });
    platform::ui::FlexGrid collectors;
    Kesk_ListeLadenInFlexgrid(adobasis, collectors, "T", "");
    collectors.SetCols(11);
    collectors.SetRow(1);
    platform::ui::FlexGrid log;
    log.SetCols(2);
    PlainStatusLabel label;
    std::string mail;
    std::string mail_error;
    Datenholen d{collectors, log, label, mail, b.tcp, b.comm, {}};
    bool first = true;
    d.ModemFrameAus = [&] {
      if (first) AbbruchAlle = c.cancel;
      first = false;
    };
    SammelLaufWerte werte;
    ADO_Tolv_DatenHolenPeakASCIIAlle(d, werte, mail_error);
    EXPECT_EQ(Count(mail, "Starte Datenholen für T12"), 1);
    EXPECT_EQ(Count(mail, "Starte Datenholen für T14"), c.t14_reads);
    EXPECT_EQ(mail_error, c.mail_error);
  }
}

}  // namespace
}  // namespace orvo
