#include "orvomaster/masterdata/company_data.h"

#include <functional>
#include <string>

#include "orvomaster/database/key_literal.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/state.h"
#include "platform/db/ado_enums.h"
#include "platform/db/dao_database.h"
#include "platform/db/recordset.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace {

namespace dao = platform::db::dao;
namespace vb = platform::vb;
using vb::Variant;

// Jet's "field not found": it ends a company load at once.
constexpr int32_t kFieldNotFound = 3018;

// Thrown by a step to end the load (error 3018).
struct LoadEnded {};

// One value of the company row by column name.
using Column = std::function<Variant(const char* name)>;
// Runs one step of a load; false when it failed and was passed over.
using Step = std::function<bool(const std::function<void()>& step)>;

// A step runner that passes failures over, telling `report` their text (when it is set).
Step PassOver(std::function<void(const std::string& text)> report) {
  return [report](const std::function<void()>& step) {
    try {
      step();
      return true;
    } catch (const vb::VbError& e) {
      if (e.Number() == kFieldNotFound) throw LoadEnded{};
      if (report) report(e.what());
    } catch (const std::exception& e) {
      if (report) report(e.what());
    }
    return false;
  };
}

// The number a value's text begins with, rounded to a whole number ("8 Bit" gives 8, a text
// without a leading number 0).
int32_t LeadingNumber(const Variant& value) { return vb::CLng(vb::Val(vb::CStr(value))); }

// The storage model of a SpeicherModell value: 1 for Null and for 0.
int32_t StorageModel(const Variant& value) {
  if (value.IsNull()) return 1;
  if (vb::IsNumeric(value) && vb::CDbl(value) == 0) return 1;
  return LeadingNumber(value);
}

// FirmenOrt and FirmenPLZ: taken only when the column is not empty; a test that fails runs
// the assignment (which then fails the same way).
void TakeWhenNotEmpty(const Column& column, const Step& step, const char* name,
                      std::string& global) {
  bool take = true;
  step([&] {
    Variant value = column(name);
    take = !value.IsNull() && vb::CStr(value) != "";
  });
  if (take) step([&] { global = vb::CStr(column(name)); });
}

// FirmenSpMo; a SpeicherModell that cannot be read gives 1.
void LoadStorageModel(const Column& column, const Step& step) {
  Variant value;
  if (!step([&] { value = column("SpeicherModell"); })) {
    FirmenSpMo = 1;
    return;
  }
  step([&] { FirmenSpMo = StorageModel(value); });
}

// Tells the operator when the database was converted to another currency than this
// computer's.
void CheckCurrency(const Column& column, const Step& step) {
  step([&] {
    Variant stored = column("Waehrung");
    if (stored.IsNull()) return;
    std::string waehrung = vb::CStr(stored);
    bool euro_here = !RechnerWaehrung.empty() && vb::Asc(RechnerWaehrung) == 128;
    if (waehrung != RechnerWaehrung && !(waehrung == "EUR" && euro_here)) {
      platform::ui::MsgBox("Achtung ! Ihre Datenbank wurde bereits auf " + waehrung +
                               " umgerechnet! " + "\t" + "Auf Ihrem Rechner ist die Währung " +
                               RechnerWaehrung + " eingestellt.",
                           platform::ui::vbOKOnly);
    }
  });
}

}  // namespace

void ADO_FirmenDatenLaden(const Variant& nr) {
  platform::db::Recordset recordset;
  std::string sql = "Firmendaten";
  if (!ADO_GetRecordset(adobasis, recordset, sql, 1, -1, 0, false)) return;
  Step step =
      PassOver([](const std::string& text) { LogSchreiben("ADO_FirmenDatenLaden " + text); });
  Column column = [&recordset](const char* name) { return recordset.Fields(name).Value(); };
  try {
    // A search that fails finds nothing; a failing end test runs the row's steps.
    bool at_end = !step([&] { recordset.Find(KeyCriteria("Nr", nr, false)); });
    if (!at_end) step([&] { at_end = recordset.Eof(); });
    if (!at_end) {
      step([&] { FirmenNr = vb::CLng(column("Nr")); });
      step([&] { FirmenName = vb::CStr(column("FirmenName")); });
      step([&] { FirmenStrasse = vb::CStr(column("FirmenStraße")); });
      step([&] { FirmenGJahr = column("GJahr"); });
      LoadStorageModel(column, step);
      TakeWhenNotEmpty(column, step, "FirmenOrt", FirmenOrt);
      TakeWhenNotEmpty(column, step, "FirmenPLZ", FirmenPLZ);
      step([&] { FirmenWerkName = vb::Format(column("WerkName"), ""); });
    }
    step([&] { recordset.Close(); });
  } catch (const LoadEnded&) {
    try {
      recordset.Close();
    } catch (const std::exception&) {
    }
  }
}

void FirmenDatenLaden(const Variant& nr) {
  if (adobasis.State() == platform::db::adStateOpen) {
    ADO_FirmenDatenLaden(nr);
    return;
  }
  Step step = PassOver(nullptr);
  dao::Recordset recordset;
  Column column = [&recordset](const char* name) { return recordset.Fields(name).Value(); };
  try {
    if (!step([&] { recordset = daoBasis.OpenRecordset("Firmendaten", dao::dbOpenDynaset); })) {
      return;
    }
    bool no_match = true;  // a search that fails finds nothing
    step([&] {
      recordset.FindFirst(KeyCriteria("Nr", nr, false));
      no_match = recordset.NoMatch();
    });
    if (!no_match) {
      step([&] { FirmenNr = vb::CLng(column("Nr")); });
      step([&] { FirmenName = vb::CStr(column("FirmenName")); });
      step([&] { FirmenStrasse = vb::CStr(column("FirmenStraße")); });
      step([&] { FirmenBuLaNr = LeadingNumber(column("FirmaBuLaNr")); });
      LoadStorageModel(column, step);
      step([&] { FirmenGJahr = column("GJahr"); });
      TakeWhenNotEmpty(column, step, "FirmenOrt", FirmenOrt);
      TakeWhenNotEmpty(column, step, "FirmenPLZ", FirmenPLZ);
      step([&] { FirmenWerkName = vb::Format(column("WerkName"), ""); });
      CheckCurrency(column, step);
    }
    step([&] { recordset.Close(); });
  } catch (const LoadEnded&) {
    try {
      if (recordset.IsOpen()) recordset.Close();
    } catch (const std::exception&) {
    }
  }
}

}  // namespace orvo
