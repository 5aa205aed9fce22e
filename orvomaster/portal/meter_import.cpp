/*
 * Copies the basis database's meter rows into the portal customer's lumio_meters, using one
 * MeterImport per call. Run opens both connections, resolves the customer and the source's databox
 * and branch, loads the customer's portal meters into meters_, reads the source rows and hands
 * each one to ImportMeter. ImportMeter finds the meter's databox, matches the row against meters_
 * and builds one column list for an INSERT or an UPDATE. It then writes the portal meter_id back
 * into Zaehler and creates the index row. meters_, parents_, databox_id_, branch_id_ and
 * previous_branch_id_ carry over from row to row, so the order of the source rows shapes the tree
 * and the virtual placement.
 */
#include "orvomaster/portal/meter_import.h"

#include <array>
#include <exception>
#include <functional>
#include <vector>

#include "orvomaster/database/bound_rows.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/bound_statement.h"
#include "orvomaster/portal/databox_create.h"
#include "orvomaster/portal/formula_meters.h"
#include "orvomaster/portal/meter_indices.h"
#include "orvomaster/portal/portal_lookups.h"
#include "orvomaster/portal/source_rows.h"
#include "platform/db/ado_enums.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// A portal meter of the customer as the import matches it. A formula meter (one with a
// formula, or a copy the portal made of one) is the basis row's that names it in its
// meter_id alone.
struct PortalMeter {
  int32_t id = 0;
  std::string lznr;
  int32_t databox_id = 0;
  int32_t io_nr = 0;
  // True when meter_arithmetic_formular is not blank or the lznr's value reaches
  // kFormelKopieLznrAb; meters inserted during the run are added with false.
  bool formula = false;
};

// The levels the parent table has room for (0 to 8).
constexpr int32_t kLevels = 9;

// Null and Empty give 0; otherwise the leading number as Val reads the text, truncated toward
// zero, e.g. "12.7abc" gives 12.
int32_t WholeNumber(const vb::Variant& value) {
  if (value.IsNull() || value.IsEmpty()) return 0;
  return static_cast<int32_t>(vb::Val(vb::CStr(value)));
}

std::string Text(const vb::Variant& value) {
  return value.IsNull() || value.IsEmpty() ? std::string() : vb::CStr(value);
}

// The state of one import call.
class MeterImport {
 public:
  explicit MeterImport(std::string source) : source_(std::move(source)) {}

  int32_t Run();

 private:
  // Runs one step of the current meter; an error is logged with the context and the step left
  // without effect. False when the step failed.
  bool Step(const std::function<void()>& step);
  // The field `name` of the source row; a column the basis table lacks fails its step
  // (logged) and gives nullptr, and the step that needs it is left out.
  const vb::Variant* Read(const SourceRow& row, const std::string& name);
  // The customer's meter that the source row refreshes, nullptr for a new one.
  PortalMeter* Match(const std::string& lznr, int32_t io_nr, int32_t basis_meter_id);
  bool ReadPortalMeters();
  void ImportMeter(const SourceRow& row);
  void FindDataboxAndBranch(const std::string& zquelle);

  std::string source_;
  // True for source "Alle": meters are then matched by lznr and linked into a tree through
  // parents_.
  bool all_ = false;
  int32_t customer_id_ = 0;
  int32_t databox_id_ = 0;
  // Set only when FindDataboxAndBranch finds a databox, so a row whose physical databox is not
  // found keeps the previous row's branch.
  int32_t branch_id_ = 0;
  // The branch of the last meter that reached the end of ImportMeter; a virtual source takes its
  // virtual databox from this branch.
  int32_t previous_branch_id_ = 0;
  // parents_[n] holds the meter_id last written at level n-1, which is the parent for the next
  // meter at level n; each entry is 0 until such a meter is written.
  std::array<int32_t, kLevels> parents_{};
  int32_t new_count_ = 0;
  int32_t existing_count_ = 0;
  // Appended to every logged error. It is reset per row to the lznr and extended with customer,
  // branch and databox once the columns are built.
  std::string context_;
  std::vector<PortalMeter> meters_;
};

// Catches std::exception only; LetzterFehler takes its text and the log line carries the current
// context_.
bool MeterImport::Step(const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    LogSchreiben("Fehler LumioImportZaehlerAusBasisMdb : " + LetzterFehler + "  " + context_);
    return false;
  }
}

// Field throws for a column the row lacks; Step logs that and value stays nullptr, so callers test
// the pointer to leave the column out.
const vb::Variant* MeterImport::Read(const SourceRow& row, const std::string& name) {
  const vb::Variant* value = nullptr;
  Step([&] { value = &row.Field(name); });
  return value;
}

// Orders by meter_id, so Match returns the lowest matching id. ReadBoundRows fills fields column
// by column: fields[c][r] is column c of row r.
bool MeterImport::ReadPortalMeters() {
  std::vector<std::vector<vb::Variant>> fields;
  if (!ReadBoundRows(adoExport,
                     "Select meter_id, meter_lznr, meter_databox_id, meter_io_nr,"
                     " meter_arithmetic_formular from lumio_meters"
                     " where meter_customer_id = ? ORDER BY meter_id",
                     {vb::Variant(customer_id_)}, fields)) {
    return false;
  }
  // The empty check covers a result without columns; zero rows leave meters_ empty.
  for (size_t r = 0; !fields.empty() && r < fields[0].size(); ++r) {
    const std::string lznr = Text(fields[1][r]);
    const bool formula =
        !vb::Trim(Text(fields[4][r])).empty() || vb::Val(lznr) >= kFormelKopieLznrAb;
    meters_.push_back({WholeNumber(fields[0][r]), lznr, WholeNumber(fields[2][r]),
                       WholeNumber(fields[3][r]), formula});
  }
  return true;
}

// In an "Alle" run meters match on the numeric value of lznr, so "0042" and "42" are the same
// meter; otherwise they match on the current databox and input. A matching formula meter is passed
// over with a log line unless its id is the meter_id the basis row already carries, and the search
// continues with the next candidate.
PortalMeter* MeterImport::Match(const std::string& lznr, int32_t io_nr, int32_t basis_meter_id) {
  for (PortalMeter& meter : meters_) {
    const bool same = all_ ? vb::Val(meter.lznr) == vb::Val(lznr)
                           : meter.databox_id == databox_id_ && meter.io_nr == io_nr;
    if (!same) continue;
    if (meter.formula && meter.id != basis_meter_id) {
      LogSchreiben("LumioImportZaehlerAusBasisMdb : Formelzähler meter_id=" +
                   std::to_string(meter.id) + " bleibt unverändert  " + context_);
      continue;
    }
    return &meter;
  }
  return nullptr;
}

// A virtual source ("virtuell" or "VBZ") takes the virtual databox of the previous meter's branch
// and that branch. Any other source clears databox_id_ and looks its databox up by name;
// branch_id_ changes only when the lookup finds it. For "M-Bus", a nonzero first lookup makes this
// create the databox, and if needed its type, under the current branch_id_ before looking again.
void MeterImport::FindDataboxAndBranch(const std::string& zquelle) {
  if (zquelle == "virtuell" || zquelle == "VBZ") {
    databox_id_ = static_cast<int32_t>(LumioGetVirtuellDatabox_ID(adoExport, previous_branch_id_));
    branch_id_ = previous_branch_id_;
    return;
  }
  databox_id_ = 0;
  int32_t box = 0, customer = customer_id_, branch = 0;
  if (zquelle == "M-Bus" && LumioGetDataboxDaten(adoExport, "M-Bus", box, customer, branch) != 0) {
    // The customer's first M-Bus meter: its databox, and the type when that is missing too.
    bool missing = false;
    int32_t type = LumioGetDataboxTyp_ID(adoExport, "M-Bus", missing);
    if (type < 1) {
      int32_t created = 0;
      if (Lumio_DataboxTyp_SuchenOderAnlegen(adoExport, "M-Bus", created) < 0 ||
          Lumio_DataboxTyp_SuchenOderAnlegen(adoExport, "M-Bus", created) != 2) {
        throw vb::VbError(0, "Databox-Typ M-Bus nicht angelegt: " + LetzterFehler);
      }
      type = created;
    }
    if (Lumio_DataboxAnlegen(adoExport, type, customer_id_, branch_id_, "M-Bus") != 0) {
      throw vb::VbError(0, LetzterFehler);
    }
  }
  // Reset so the second lookup searches the import's customer again, whatever the first lookup
  // left in it.
  customer = customer_id_;
  // 0 means found; otherwise databox_id_ stays 0, and ImportMeter then skips the row in a
  // one-source run.
  if (LumioGetDataboxDaten(adoExport, zquelle, box, customer, branch) == 0) {
    databox_id_ = box;
    branch_id_ = branch;
  }
}

// Skips rows without lznr or eingnr, resolves the databox and the match, and counts the row as new
// or existing. It collects only the columns whose source fields exist and writes one INSERT or
// UPDATE. Only after a successful write does it store the meter_id in Zaehler, record the meter as
// the parent for the next level, create the index row and remember the branch.
void MeterImport::ImportMeter(const SourceRow& row) {
  const vb::Variant* lznr_field = Read(row, "lznr");
  const vb::Variant* eingnr_field = Read(row, "eingnr");
  const std::string lznr = lznr_field ? Text(*lznr_field) : std::string();
  const std::string eingnr = eingnr_field ? Text(*eingnr_field) : std::string();
  if (lznr.empty() || eingnr.empty()) {
    const vb::Variant* name = row.Find("ZName");
    LogSchreiben(
        "Fehler LumioImportZaehlerAusBasisMdb : lznr oder eingnr leer, Zähler "
        "übersprungen  lznr=" +
        lznr + " eingnr=" + eingnr + " ZName=" + (name ? Text(*name) : std::string()));
    return;
  }
  // The input number that a one-source run compares with meter_io_nr.
  const int32_t io_nr = static_cast<int32_t>(ZahlAusText(*eingnr_field));
  context_ = "lznr=" + lznr;

  // The meter's databox first: a one-source run matches by it.
  const vb::Variant* zquelle_field = Read(row, "ZQuelle");
  const std::string zquelle = zquelle_field ? Text(*zquelle_field) : std::string();
  if (zquelle_field) Step([&] { FindDataboxAndBranch(zquelle); });
  if (!all_ && databox_id_ == 0) {
    // Databox 0 is no collector's: matching on it would rewrite another collector's meter.
    LogSchreiben("Fehler LumioImportZaehlerAusBasisMdb : Datensammler " + zquelle +
                 " nicht in der Lumio gefunden! Zähler übersprungen  " + context_);
    return;
  }
  const vb::Variant* basis_meter_id = row.Find("meter_id");
  PortalMeter* match = Match(lznr, io_nr, basis_meter_id ? WholeNumber(*basis_meter_id) : 0);
  // Counted before the write, so a row whose INSERT or UPDATE fails still adds to the counts in
  // Run's result.
  const bool is_new = match == nullptr;
  if (is_new) {
    ++new_count_;
  } else {
    ++existing_count_;
  }

  // The columns of the meter; one whose source column is missing is left as it is.
  std::vector<std::string> columns;
  std::vector<vb::Variant> values;
  const auto set = [&](const char* column, const vb::Variant& value) {
    columns.emplace_back(column);
    values.push_back(value);
  };
  const vb::Variant* znr_field = Read(row, "ZNr");
  const vb::Variant* zname_field = Read(row, "ZName");
  const std::string znr = znr_field ? Text(*znr_field) : std::string();
  const std::string zname = zname_field ? Text(*zname_field) : std::string();
  // Default type is 4. ZNr "rest" under source "virtuell" becomes type 2 named "Rest_" + ZName one
  // level deeper, e.g. stufe 2 gives level 3. "summe" under "Virtuell" becomes type 1 named
  // "Summe_" + ZName, and ZNr "VBZ" gives type 3.
  int32_t type_id = 4;
  std::string meter_nr = znr;
  int32_t level = WholeNumber(row.Field("stufe"));  // the source query selects by it
  if (znr == "rest" && zquelle == "virtuell") {
    meter_nr = "Rest_" + zname;
    type_id = 2;
    level += 1;
  }
  if (znr == "summe" && zquelle == "Virtuell") {
    meter_nr = "Summe_" + zname;
    type_id = 1;
  }
  if (znr == "VBZ") type_id = 3;
  set("meter_lznr", vb::Variant(vb::Val(lznr)));
  set("meter_type_id", vb::Variant(type_id));
  if (znr_field) set("meter_nr", vb::Variant(meter_nr));
  set("meter_level", vb::Variant(level));
  if (zname_field) set("meter_name", vb::Variant(zname));
  set("meter_customer_id", vb::Variant(customer_id_));
  set("meter_branch_id", vb::Variant(branch_id_));
  set("meter_databox_id", vb::Variant(databox_id_));
  int32_t tariff = 0;
  if (const vb::Variant* group = Read(row, "Tarifgruppe")) {
    tariff = static_cast<int32_t>(LumioGetTarif_ID_AusName(adoExport, Text(*group)));
    // An unknown group name gives tariff 1, which also feeds the index row at the end.
    if (tariff < 1) tariff = 1;
    set("meter_tariff", vb::Variant(tariff));
  }
  const vb::Variant* faktor_field = Read(row, "faktor");
  // A Null factor is written as 1 here and, after the write, as 1 in Zaehler too.
  const bool faktor_missing = faktor_field && faktor_field->IsNull();
  if (faktor_field) {
    set("meter_factor",
        vb::Variant(ZahlAusText(faktor_missing ? vb::Variant(int32_t{1}) : *faktor_field)));
  }
  if (const vb::Variant* impulse = Read(row, "Impulse")) set("meter_impulse", *impulse);
  if (const vb::Variant* digits_field = Read(row, "ZStellen")) {
    vb::Variant digits = *digits_field;
    // A ZStellen that reads as 0 becomes 12; Null and Empty are written unchanged.
    if (!digits.IsNull() && !digits.IsEmpty() && ZahlAusText(digits) == 0) {
      digits = vb::Variant(int32_t{12});
    }
    set("meter_digits", digits);
  }
  set("meter_io_nr", vb::Variant(io_nr));
  if (const vb::Variant* info = Read(row, "txtBemerkung"))
    set("meter_Info", vb::Variant(Text(*info)));
  context_ += " meter_customer_id=" + std::to_string(customer_id_) +
              " meter_branch_id=" + std::to_string(branch_id_) +
              " Databox_id=" + std::to_string(databox_id_);

  // The parent: with "Alle" the last meter one level up; otherwise 0 for a new meter.
  if (all_) {
    // Example: a level-3 meter takes parents_[3], set by the last level-2 meter written. A level-1
    // meter takes parents_[1], which is 0 until a level-0 meter is written. In a one-source run an
    // existing meter keeps its parent.
    if (level >= 0 && level < kLevels) {
      set("meter_parent_id", vb::Variant(parents_[level]));
    } else {
      LogSchreiben("Fehler LumioImportZaehlerAusBasisMdb : Stufe " + std::to_string(level) +
                   " ohne Platz in der Zählerhierarchie  " + context_);
    }
  } else if (is_new) {
    set("meter_parent_id", vb::Variant(int32_t{0}));
  }
  // Column list, placeholders and SET list come from the same columns, so the values line up with
  // either statement; the UPDATE appends meter_id as its last bound value.
  std::string names, marks, assignments;
  for (const std::string& column : columns) {
    names += (names.empty() ? "" : ", ") + column;
    marks += marks.empty() ? "?" : ", ?";
    assignments += (assignments.empty() ? "" : ", ") + column + " = ?";
  }

  int32_t meter_id = 0;
  const bool written = Step([&] {
    if (is_new) {
      ExecuteBound(adoExport, "INSERT INTO lumio_meters (" + names + ") VALUES (" + marks + ")",
                   values);
      meter_id = LastInsertId(adoExport);
      // The new meter joins meters_ as a non-formula meter, so a later row of this run with the
      // same key refreshes it instead of inserting it again.
      meters_.push_back({meter_id, lznr, databox_id_, io_nr, false});
    } else {
      meter_id = match->id;
      values.emplace_back(meter_id);
      ExecuteBound(adoExport, "UPDATE lumio_meters SET " + assignments + " WHERE meter_id = ?",
                   values);
      // Keeps the cached copy in step with the row just written, for matches later in this run.
      match->databox_id = databox_id_;
      match->io_nr = io_nr;
    }
  });
  // A failed write ends the row: no write-back, no parent entry, no index row, and
  // previous_branch_id_ stays as it was.
  if (!written) return;

  if (meter_id > 0) {
    Step([&] {
      ExecuteBound(adobasis,
                   faktor_missing ? "UPDATE zaehler SET meter_id = ?, faktor = 1 WHERE lznr = ?"
                                  : "UPDATE zaehler SET meter_id = ? WHERE lznr = ?",
                   {vb::Variant(meter_id), *lznr_field});
    });
  }
  if (all_) {
    // The written meter becomes the parent for level+1. A level-8 meter has no slot for children
    // (9 is outside 0..8), so that is logged; a level already out of range was logged above.
    if (level + 1 >= 0 && level + 1 < kLevels) {
      parents_[level + 1] = meter_id;
    } else if (level >= 0 && level < kLevels) {
      LogSchreiben("Fehler LumioImportZaehlerAusBasisMdb : Stufe " + std::to_string(level + 1) +
                   " ohne Platz in der Zählerhierarchie  " + context_);
    }
  }
  // tariff is still 0 when the row has no Tarifgruppe column, and the index row then uses the
  // meter's stored meter_tariff.
  Lumio_Meter_IndicesAnlegen(adoExport, meter_id, tariff);
  // Only rows that reach this point set the branch that the next virtual meter is placed by.
  previous_branch_id_ = branch_id_;
}

// rc is raised step by step, so an early return gives the code of the step reached: -1 before the
// customer is known, -3 for the portal meters, -4 for the source rows.
int32_t MeterImport::Run() {
  int32_t rc = -1;
  all_ = source_ == "Alle";
  if (adobasis.State() != db::adStateOpen) ADO_ConnectBasis();
  if (adoExport.State() != db::adStateOpen) ADO_ConnectExport();
  if (adoExport.State() != db::adStateOpen) {
    LetzterFehler = "Keine Verbindung zur Lumio Datenbank! > " + LetzterFehler;
    return rc;
  }
  customer_id_ = static_cast<int32_t>(LumioGetCustomer_ID_AusDbNumber(adoExport, MandantNr));
  if (customer_id_ == 0) {
    LetzterFehler = "Customer ID nicht gefunden " + MandantNr;
    return rc;
  }
  int32_t customer = customer_id_;
  // Its return value is not used; databox_id_ and branch_id_ keep whatever this lookup leaves in
  // them.
  LumioGetDataboxDaten(adoExport, source_, databox_id_, customer, branch_id_);
  // The first virtual meter of a run takes this branch, else the customer's first one.
  previous_branch_id_ = branch_id_ > 0
                            ? branch_id_
                            : static_cast<int32_t>(LumioGetBranch_ID(adoExport, -1, customer_id_));

  rc = -3;
  if (!ReadPortalMeters()) {
    LetzterFehler = "Fehler bei : Select * from lumio_meters ";
    return rc;
  }
  rc = -4;
  std::vector<SourceRow> rows;
  try {
    // With "Alle" the rows are sorted by tariff group, field, level and name, so within one group
    // and field lower levels come first, as parents_ needs. A single source reads its rows in the
    // database's order.
    const bool opened =
        all_
            ? ReadSourceRows(adobasis,
                             " SELECT * FROM ZAEHLER  where stufe > 0 ORDER BY ZAEHLER.TARIFGRUPPE,"
                             " ZAEHLER.FELD, ZAEHLER.STUFE, ZAEHLER.ZNAME ",
                             {}, rows)
            : ReadSourceRows(adobasis, "Select * from zaehler where zquelle = ? and stufe > 0 ",
                             {vb::Variant(source_)}, rows);
    if (!opened) return rc;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return rc;
  }
  for (const SourceRow& row : rows) ImportMeter(row);

  // Example: 12 refreshed and 3 new meters give 12003.
  rc = existing_count_ * 1000 + new_count_;
  LetzterFehler = "Sync mit " + source_ + " : " + std::to_string(new_count_) +
                  " Zähler eingetragen. " + std::to_string(existing_count_) +
                  " Zähler waren bereits eingetragen.";
  LogSchreiben(LetzterFehler);
  return rc;
}

}  // namespace

int32_t LumioImportZaehlerAusBasisMdb(const std::string& source) {
  return MeterImport(source).Run();
}

}  // namespace orvo
