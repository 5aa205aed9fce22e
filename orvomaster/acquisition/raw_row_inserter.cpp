/*
 * Writes raw rows through one prepared, parameterised INSERT, rebuilt only when a row's value
 * count differs from the one last prepared. The constructor refuses an invalid table name, notes
 * whether the window has a DATABOX_ID column and collects the window's non-null Tms. Insert adds
 * each written Tm to the same set, so Holds answers for both.
 */
#include "orvomaster/acquisition/raw_row_inserter.h"

#include "orvomaster/acquisition/raw_record_row.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {
namespace vb = platform::vb;

RawRowInserter::RawRowInserter(const std::string& name, platform::db::Recordset& window,
                               int32_t databox_id)
    : databox_id_(databox_id) {
  // The name is checked before it is quoted into the statement text.
  if (!IsRawTableName(name)) vb::Raise(vb::kErrInvalidCall, "Ungültiger Tabellenname: " + name);
  table_ = QuotedRawTableName(name, EngineTypeOf(rohdaten));
  int tm_column = -1;
  for (int i = 0; i < window.FieldCount(); ++i) {
    const std::string column = window.Fields(i).Name();
    if (SameColumnName(column, "DATABOX_ID")) databox_ = true;
    if (SameColumnName(column, "TM")) tm_column = i;
  }
  if (tm_column >= 0 && window.RecordCount() > 0) {
    for (window.MoveFirst(); !window.Eof(); window.MoveNext()) {
      const vb::Variant tm = window.Fields(tm_column).Value();
      if (!tm.IsNull()) stored_.insert(vb::CLng(tm));
    }
  }
}

void RawRowInserter::Prepare(size_t values) {
  std::string columns = "TM, DT, DateiNr, SatzNr, MEZ";
  std::string marks = "?, ?, ?, ?, ?";
  for (size_t i = 1; i <= values; ++i) {
    columns += ", " + RawValueColumn(static_cast<int32_t>(i));
    marks += ", ?";
  }
  if (databox_) {
    columns += ", Databox_ID";
    marks += ", ?";
  }
  command_ = platform::db::Command();
  command_.SetActiveConnection(rohdaten);
  command_.SetCommandText("INSERT INTO " + table_ + " (" + columns + ") VALUES (" + marks + ")");
  // Five fixed columns, then the values, then Databox_ID: for example, 3 values with Databox_ID
  // give 9 parameters.
  const size_t count = 5 + values + (databox_ ? 1 : 0);
  for (size_t p = 0; p < count; ++p) command_.AppendParameter(vb::Variant::Null());
  prepared_values_ = values;
}

void RawRowInserter::Insert(const RawRow& row, int32_t datei) {
  // prepared_values_ starts at SIZE_MAX, so the first row always prepares.
  if (prepared_values_ != row.values.size()) Prepare(row.values.size());
  int32_t day = row.tm;
  command_.SetParameter(0, vb::Variant(row.tm));
  command_.SetParameter(1, vb::Variant(TmToDateTage(day)));
  command_.SetParameter(2, vb::Variant(datei));
  command_.SetParameter(3, vb::Variant(row.satz_nr));
  command_.SetParameter(4, vb::Variant(2));
  int p = 5;
  for (const std::optional<double>& value : row.values) {
    command_.SetParameter(p++, value ? vb::Variant(*value) : vb::Variant::Null());
  }
  if (databox_) command_.SetParameter(p, vb::Variant(databox_id_));
  command_.Execute();
  // Recorded only after Execute returns, so a row whose insert throws is not counted as stored.
  stored_.insert(row.tm);
}

}  // namespace orvo
