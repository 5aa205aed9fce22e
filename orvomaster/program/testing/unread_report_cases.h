#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "orvomaster/database/state.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/testing/tm_testing.h"
#include "orvomaster/program/unread_report.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

// The cases of the unread report that run on every engine: the caller has adobasis open on a
// basis whose IER table (with Ort and ErfassungBis) is empty, the clock at `jetzt`.
namespace orvo::testing {

// Rows around the 7200-s boundary, one in the future and one without a date; the report lists
// every row in key order, counts the old and the undated ones and goes on after the undated.
inline void UnreadReportCases(platform::db::Connection& db, platform::vb::VbDate jetzt,
                              const std::function<void(const std::string&)>& ausfuehren) {
  namespace vb = platform::vb;
  std::string text = "alt";
  EXPECT_EQ(ADO_AlleIERAusgelesen(db, text), 0);
  EXPECT_EQ(text, "");

  struct Zeile {
    int nr;
    const char* name;
    double sekunden;  // before now; 0: no date
  };
  const Zeile zeilen[] = {
      {1, "Z0001", 7200}, {2, "Z0002", 7201}, {3, "Z0003", -3600},
      {4, "Z0004", 0},    {5, "Z0005", 60},
  };
  for (const Zeile& z : zeilen) {
    ausfuehren("INSERT INTO IER (iernr, iername, Ort) VALUES (" + std::to_string(z.nr) + ", '" +
               z.name + "', 'Halle " + std::to_string(z.nr) + "')");
    if (z.sekunden != 0) {
      ADO_SetTabellenFeld(db, "IER", "iernr", vb::Variant(z.nr), "ErfassungBis",
                          vb::Variant(vb::DateAdd("s", -z.sekunden, jetzt)), vb::Variant(false));
    }
  }
  auto bis = [&](double sekunden) {
    return vb::CStr(vb::Variant(vb::DateAdd("s", -sekunden, jetzt)));
  };
  EXPECT_EQ(ADO_AlleIERAusgelesen(db, text), 2);
  EXPECT_EQ(text, "Z0001 Halle 1 ausgelesen bis " + bis(7200) +
                      "\r"
                      "Z0002 Halle 2 Nicht bis zum aktuellen Datum Ausgelesen \r"
                      "Z0003 Halle 3 ausgelesen bis " +
                      bis(-3600) +
                      "\r"
                      "Z0004 Halle 4 Nicht bis zum aktuellen Datum Ausgelesen \r"
                      "Z0005 Halle 5 ausgelesen bis " +
                      bis(60) + "\r");
}

}  // namespace orvo::testing
