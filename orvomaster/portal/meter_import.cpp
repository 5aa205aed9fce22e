#include "orvomaster/portal/meter_import.h"

#include <array>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "orvomaster/database/bound_rows.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/bound_statement.h"
#include "orvomaster/portal/databox_create.h"
#include "orvomaster/portal/meter_indices.h"
#include "orvomaster/portal/portal_lookups.h"
#include "orvomaster/portal/source_rows.h"
#include "platform/db/ado_enums.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// A portal meter of the customer as the import matches it.
struct PortalMeter {
  int32_t id = 0;
  std::string lznr;
  int32_t databox_id = 0;
  int32_t io_nr = 0;
};

// The levels the parent table has room for (0 to 8).
constexpr int32_t kLevels = 9;

int32_t WholeNumber(const vb::Variant& value) {
  if (value.IsNull() || value.IsEmpty()) return 0;
  return static_cast<int32_t>(vb::Val(vb::CStr(value)));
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
  bool ReadPortalMeters();
  void ImportMeter(const SourceRow& row);
  void FindDataboxAndBranch(const std::string& zquelle);

  std::string source_;
  bool all_ = false;
  int32_t customer_id_ = 0;
  int32_t databox_id_ = 0;
  int32_t branch_id_ = 0;
  int32_t previous_branch_id_ = 0;
  std::array<int32_t, kLevels> parents_{};
  int32_t new_count_ = 0;
  int32_t existing_count_ = 0;
  std::string context_;
  std::vector<PortalMeter> meters_;
};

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

bool MeterImport::ReadPortalMeters() {
  std::vector<std::vector<vb::Variant>> fields;
  if (!ReadBoundRows(adoExport,
                     "Select meter_id, meter_lznr, meter_databox_id, meter_io_nr from lumio_meters"
                     " where meter_customer_id = ? ORDER BY meter_id",
                     {vb::Variant(customer_id_)}, fields)) {
    return false;
  }
  for (size_t r = 0; !fields.empty() && r < fields[0].size(); ++r) {
    meters_.push_back({WholeNumber(fields[0][r]),
                       fields[1][r].IsNull() ? std::string() : vb::CStr(fields[1][r]),
                       WholeNumber(fields[2][r]), WholeNumber(fields[3][r])});
  }
  return true;
}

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
  customer = customer_id_;
  if (LumioGetDataboxDaten(adoExport, zquelle, box, customer, branch) == 0) {
    databox_id_ = box;
    branch_id_ = branch;
  }
}

void MeterImport::ImportMeter(const SourceRow& row) {
  const std::string lznr = row.Text("lznr");
  const std::string eingnr = row.Text("eingnr");
  if (lznr.empty() || eingnr.empty()) {
    LogSchreiben(
        "Fehler LumioImportZaehlerAusBasisMdb : lznr oder eingnr leer, Zähler "
        "übersprungen  lznr=" +
        lznr + " eingnr=" + eingnr + " ZName=" + row.Text("ZName"));
    return;
  }
  const int32_t io_nr = static_cast<int32_t>(ZahlAusText(row.Field("Eingnr")));

  // Match among the customer's meters: by meter number, or by databox and input.
  PortalMeter* match = nullptr;
  for (PortalMeter& meter : meters_) {
    const bool same = all_ ? vb::Val(meter.lznr) == vb::Val(lznr)
                           : meter.databox_id == databox_id_ && meter.io_nr == io_nr;
    if (same) {
      match = &meter;
      break;
    }
  }
  const bool is_new = match == nullptr;
  if (is_new) {
    ++new_count_;
  } else {
    ++existing_count_;
  }

  const std::string zquelle = row.Text("ZQuelle");
  Step([&] { FindDataboxAndBranch(zquelle); });
  context_ = "lznr=" + lznr;

  // The columns of the meter.
  const std::string znr = row.Text("ZNr");
  const std::string zname = row.Text("ZName");
  int32_t type_id = 4;
  std::string meter_nr = znr;
  int32_t level = WholeNumber(row.Field("stufe"));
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
  int32_t tariff =
      static_cast<int32_t>(LumioGetTarif_ID_AusName(adoExport, row.Text("Tarifgruppe")));
  if (tariff < 1) tariff = 1;
  vb::Variant faktor = row.Field("faktor");
  const bool faktor_missing = faktor.IsNull();
  if (faktor_missing) faktor = vb::Variant(int32_t{1});
  vb::Variant digits = row.Field("ZStellen");
  if (!digits.IsNull() && !digits.IsEmpty() && ZahlAusText(digits) == 0) {
    digits = vb::Variant(int32_t{12});
  }
  context_ += " meter_customer_id=" + std::to_string(customer_id_) +
              " meter_branch_id=" + std::to_string(branch_id_) +
              " Databox_id=" + std::to_string(databox_id_);

  // The parent: with "Alle" the last meter one level up; otherwise 0 for a new meter.
  std::optional<int32_t> parent;
  if (all_) {
    if (level >= 0 && level < kLevels) {
      parent = parents_[level];
    } else {
      LogSchreiben("Fehler LumioImportZaehlerAusBasisMdb : Stufe " + std::to_string(level) +
                   " ohne Platz in der Zählerhierarchie  " + context_);
    }
  } else if (is_new) {
    parent = 0;
  }

  std::vector<vb::Variant> values = {
      vb::Variant(vb::Val(lznr)), vb::Variant(type_id),
      vb::Variant(meter_nr),      vb::Variant(level),
      vb::Variant(zname),         vb::Variant(customer_id_),
      vb::Variant(branch_id_),    vb::Variant(databox_id_),
      vb::Variant(tariff),        vb::Variant(ZahlAusText(faktor)),
      row.Field("Impulse"),       digits,
      vb::Variant(io_nr),         vb::Variant(row.Text("txtBemerkung"))};
  std::vector<std::string> columns = {
      "meter_lznr",        "meter_type_id",   "meter_nr",         "meter_level",  "meter_name",
      "meter_customer_id", "meter_branch_id", "meter_databox_id", "meter_tariff", "meter_factor",
      "meter_impulse",     "meter_digits",    "meter_io_nr",      "meter_Info"};
  if (parent) {
    values.emplace_back(*parent);
    columns.push_back("meter_parent_id");
  }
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
      meters_.push_back({meter_id, lznr, databox_id_, io_nr});
    } else {
      meter_id = match->id;
      values.emplace_back(meter_id);
      ExecuteBound(adoExport, "UPDATE lumio_meters SET " + assignments + " WHERE meter_id = ?",
                   values);
      match->databox_id = databox_id_;
      match->io_nr = io_nr;
    }
  });
  if (!written) return;

  if (meter_id > 0) {
    Step([&] {
      ExecuteBound(adobasis,
                   faktor_missing ? "UPDATE zaehler SET meter_id = ?, faktor = 1 WHERE lznr = ?"
                                  : "UPDATE zaehler SET meter_id = ? WHERE lznr = ?",
                   {vb::Variant(meter_id), row.Field("lznr")});
    });
  }
  if (all_) {
    if (level + 1 >= 0 && level + 1 < kLevels) {
      parents_[level + 1] = meter_id;
    } else if (level >= 0 && level < kLevels) {
      LogSchreiben("Fehler LumioImportZaehlerAusBasisMdb : Stufe " + std::to_string(level + 1) +
                   " ohne Platz in der Zählerhierarchie  " + context_);
    }
  }
  Lumio_Meter_IndicesAnlegen(adoExport, meter_id, tariff);
  previous_branch_id_ = branch_id_;
}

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
