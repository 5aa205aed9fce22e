#include "orvomaster/readings/portal_readings_import.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "orvomaster/acquisition/raw_columns.h"
#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/string_builder.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/portal/meter_lookups.h"
#include "orvomaster/readings/installation_window.h"
#include "orvomaster/readings/portal_customer.h"
#include "orvomaster/readings/raw_walk.h"
#include "orvomaster/readings/reading_inserts.h"
#include "orvomaster/readings/screen_log.h"
#include "orvomaster/readings/value_mode.h"
#include "platform/db/db_errors.h"
#include "platform/db/recordset.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/arithmetic.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// Groups per INSERT statement.
constexpr int32_t kBatchRows = 1000;

// One row of the portal readings table, as the batch holds it, with the values of the
// further indices 2 to 5 of an "M20/4" collector (empty otherwise).
struct PortalRow {
  int32_t tm = 0;
  std::string value;  // the reading with a decimal point
  std::vector<std::string> extras;
};

// Writes rows of one meter into the portal readings table: batches of VALUES groups, a
// batch refused for a duplicate key resent row by row. A batch and the further indices of its
// rows go in one transaction, so that a run cut short leaves none of them without the others.
class PortalRowWriter {
 public:
  PortalRowWriter(db::Connection& target, const std::string& kunde, int32_t meter)
      : target_(target),
        head_("INSERT INTO lumio_meter_readings_" + kunde +
              " (Meter_id, Value, Index_id, tm) VALUES "),
        meter_(std::to_string(meter)) {}

  // Appends the VALUES group of one row. The numbers stand unquoted: every engine reads "12.5"
  // as a number that way, while a quoted text is converted under the engine's own regional
  // rules. No blank stands before a comma: the ODBC driver scans a statement token by token
  // before sending it, and a batch of 1000 groups holds thousands of them.
  void AppendGroup(concat& text, const std::string& value, const char* index, int32_t tm) const {
    text.Concat("(");
    text.Concat(meter_);
    text.Concat(", ");
    text.Concat(value);
    text.Concat(", ");
    text.Concat(index);
    text.Concat(", ");
    text.Concat(std::to_string(tm));
    text.Concat(")");
  }

  void Add(PortalRow row) { batch_.push_back(std::move(row)); }
  size_t Size() const { return batch_.size(); }

  // Sends the batch and its further indices and commits them; False when a statement was
  // refused for any reason but a duplicate key, or the commit failed: then nothing of the
  // batch stays written.
  bool Flush() {
    if (batch_.empty()) return true;
    target_.BeginTrans();
    int32_t added = 0;
    const bool sent = Send(added);
    batch_.clear();
    if (sent) {
      try {
        target_.CommitTrans();
        written_ += added;
        return true;
      } catch (const std::exception& error) {
        LetzterFehler = error.what();
      }
    }
    RollbackQuietly(target_);
    return false;
  }

  int32_t Written() const { return written_; }
  const std::string& LastStatement() const { return last_; }

 private:
  // The statements of one batch inside its transaction; `added` counts the index-1 rows
  // that were not duplicates.
  bool Send(int32_t& added) {
    text_.Clear();
    text_.Concat(head_);
    for (size_t i = 0; i < batch_.size(); ++i) {
      if (i > 0) text_.Concat(", ");
      AppendGroup(text_, batch_[i].value, "1", batch_[i].tm);
    }
    bool duplicate = false;
    if (!Run(text_.Value(), duplicate)) return false;
    if (!duplicate) {
      added = static_cast<int32_t>(batch_.size());
    } else {
      for (const PortalRow& row : batch_) {
        if (!Single(row.value, "1", row.tm, duplicate)) return false;
        if (!duplicate) ++added;
      }
    }
    static const char* const kIndices[] = {"2", "3", "4", "5"};
    for (const PortalRow& row : batch_) {
      for (size_t k = 0; k < row.extras.size() && k < 4; ++k) {
        if (!Single(row.extras[k], kIndices[k], row.tm, duplicate)) return false;
      }
    }
    return true;
  }

  // Runs one single-row statement; False when refused for another reason than a duplicate,
  // `duplicate` True when refused as one.
  bool Single(const std::string& value, const char* index, int32_t tm, bool& duplicate) {
    single_.Clear();
    single_.Concat(head_);
    AppendGroup(single_, value, index, tm);
    return Run(single_.Value(), duplicate);
  }

  bool Run(const std::string& sql, bool& duplicate) {
    last_ = sql;
    duplicate = false;
    try {
      target_.Execute(sql);
      return true;
    } catch (const std::exception& error) {
      if (platform::db::IsDuplicateKey(error)) {
        duplicate = true;
        return true;
      }
      LetzterFehler = error.what();
      return false;
    }
  }

  db::Connection& target_;
  std::string head_;
  std::string meter_;
  std::vector<PortalRow> batch_;
  concat text_;
  concat single_;
  int32_t written_ = 0;
  std::string last_;
};

// A number as the portal's value text: decimal point, no digit groups.
std::string PointText(double value) { return ZahlInSQLText(vb::Variant(value)); }

}  // namespace

int32_t LumioZaehlerstaendeAusRohdatenImportierenEingangV2(db::Connection& source,
                                                           db::Connection& target, TolvTyp& record,
                                                           platform::ui::FlexGridModel& log_grid,
                                                           int32_t input, int32_t dateiNr,
                                                           int32_t offset, StatusLabel& label) {
  int32_t result = -1;
  int32_t meter = 0;
  std::string statement;
  const bool detail = LogSchalter[0] != 0;
  if (detail) LogSchreiben("Starte LumioZaehlerstaendeAusRohdatenImportierenEingangV2");
  const std::string kunde = PortalKundenNr();
  if (target.State() != db::adStateOpen) return -1;
  std::unique_ptr<PortalRowWriter> writer;
  try {
    if (WerteSindZaehlerstaende(record)) record.ZStandAbsolut = true;
    meter = static_cast<int32_t>(
        vb::Val(LumioGetMeter_ID_AusDataboxUIoNr(kunde, record.iername, input)));
    if (detail) LogSchreiben("meter_id = " + std::to_string(meter));
    LetzterFehler.clear();
    if (meter <= 0) {
      ScreenLogZeile(log_grid, record.iername + "Lumio: Kein Zähler auf Eing " +
                                   std::to_string(input) + " meter_id = " + std::to_string(meter));
      return -1;
    }
    RunningReading running;
    std::string table;
    int32_t last = Lumio_meter_GetLetzterZStand(target, kunde, meter, running.reading, table, 1);
    if (last < 0) {
      // Without the newest reading the meter's whole history would be sent again.
      const std::string text = record.iername + " Lumio Eing. " + std::to_string(input) +
                               " letzter Zählerstand für meter_id " + std::to_string(meter) +
                               " nicht lesbar, Zähler übersprungen: " + LetzterFehler;
      ScreenLogZeile(log_grid, text);
      LogSchreiben(text);
      return -1;
    }
    ScreenLogZeile(log_grid, "Lumio Püfe Ein- Aus-baudatum für meter_id " + std::to_string(meter));
    // Pulses from before the installation of the input's meter are not the meter's: the
    // portal starts with the first raw row after it, from 0, as its counter file does.
    const int32_t lznr = record.Eing[CheckedIndex(input, kMaxEingNr)].lznr;
    const int32_t einbau = lznr > 0 ? InstallationReadingTm(lznr) : 0;
    if (einbau != 0 && last < einbau) {
      last = einbau;
      running.reading = 0;
    }
    last += 3600;
    ScreenLogZeile(log_grid, record.iername + " Lumio Eing. " + std::to_string(input) +
                                 " Daten lesen ab " + TmToText(last) + LetzterFehler);
    result = -2;
    const std::string column = ValueColumnName(input - offset);
    const bool m20 = record.IERTyp.find("M20/4") != std::string::npos;
    std::vector<std::string> columns{column};
    if (m20) {
      for (int extra : {20, 40, 60}) columns.push_back(ValueColumnName(input + extra));
    }
    ScreenLogZeile(log_grid, "Get SQL String Rohdaten");
    statement = RawWalkQuery(record.iername, columns, false, EngineTypeOf(source));
    if (detail) LogSchreiben("SQl Rohdaten = " + statement);
    db::Recordset rs;
    if (!OpenRawWalk(source, {record.iername, columns, last, dateiNr, 0}, rs)) return -2;
    const int32_t total = rs.RecordCount();
    if (total <= 0) {
      rs.Close();
      ScreenLogZeile(log_grid, "Rohdaten keine Daten vorhanden ab " + vb::CStr(TmToDate(last)) +
                                   " sql=" + statement);
      return 0;
    }
    result = -3;
    ScreenLogZeile(log_grid,
                   "Es sind " + std::to_string(total) + " Datensätze einzutragen" + statement);
    result = -4;
    writer = std::make_unique<PortalRowWriter>(target, kunde, meter);
    ValueRules rules;
    rules.absolute = WerteSindZaehlerstaende(record);
    int32_t added = 0;
    int32_t previous = 0;
    bool rejected = false;
    const db::Field value_field = rs.Fields(column);
    const db::Field tm_field = rs.Fields("TM");
    platform::ui::EventPacer events;
    for (; !rs.Eof() && !rejected; rs.MoveNext()) {
      events.DoEvents();
      if (label.Caption() == "Abbrechen") break;
      if (added % 100 == 0) {
        label.SetCaption(record.iername + " Lumio Importiere in Tabelle Zaehlerstände.Eing = " +
                         std::to_string(input) + ". Satz " + std::to_string(added) + " von " +
                         std::to_string(total));
      }
      events.DoEvents();
      const vb::Variant value = value_field.Value();
      if (!value.IsNull()) ApplyRawValue(value, rules, running);
      const int32_t tm = vb::CLng(tm_field.Value()) - 3600;
      if (tm > 0) {
        if (meter == 5422 && running.reading > 1000) running.reading -= 65536;
        if (tm > previous) {
          PortalRow row{tm, ZahlInSQLText(vb::Variant(running.reading)), {}};
          if (m20) {
            const double n2 = ZahlAusText(rs.Fields(columns[1]).Value());
            const double n3 = ZahlAusText(rs.Fields(columns[2]).Value()) / 10;
            const double n4 = ZahlAusText(rs.Fields(columns[3]).Value()) / 10;
            row.extras = {PointText(n2), PointText(n3), PointText(n4), PointText(n4 - n3)};
          }
          writer->Add(std::move(row));
          previous = tm;
          ++added;
          if (writer->Size() >= static_cast<size_t>(kBatchRows)) rejected = !writer->Flush();
        }
      }
      if (!rejected && WalkStopRequested(label)) break;
    }
    if (!rejected) rejected = !writer->Flush();
    rs.Close();
    if (rejected) {
      statement = writer->LastStatement();
      throw std::runtime_error(LetzterFehler);
    }
    return writer->Written();
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    if (writer) statement = writer->LastStatement();
    LogSchreiben("Fehler LumioZaehlerstaendeAusRohdatenImportierenEingangV2 : meter_id : " +
                 std::to_string(meter) + "    " + LetzterFehler);
    LogSchreiben("Fehler LumioZaehlerstaendeAusRohdatenImportierenEingangV2 : sql : " + statement);
    ScreenLogZeileAnhaengen(log_grid, "Fehler  ImportierenEingangV2 : meter_id : " +
                                          std::to_string(meter) + "    " + LetzterFehler);
    ScreenLogZeileAnhaengen(log_grid, "Fehler letzter sql " + statement);
    return result;
  }
}

}  // namespace orvo
