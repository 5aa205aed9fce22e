#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include "orvomaster/acquisition/raw_record_store.h"
#include "platform/db/command.h"
#include "platform/db/recordset.h"

// The writer of the imports that bring many rows into a raw table at once: one prepared
// INSERT for every row instead of a row added through a recordset, with the duplicate test
// asked of the times the caller's recordset held and the rows written since. The readouts keep
// the recordset (raw_record_store.h); both take their rows from RawRowOfLine.
namespace orvo {

class RawRowInserter {
 public:
  // Writes into the raw table of collector `name` on rohdaten; `window` is open on its rows
  // that a row may duplicate (read once here: their Tms, and whether the table has
  // Databox_ID, which then gets `databox_id`).
  RawRowInserter(const std::string& name, platform::db::Recordset& window, int32_t databox_id);

  // Whether a row with `tm` is stored (in the window, or written by this writer).
  bool Holds(int32_t tm) const { return stored_.count(tm) != 0; }
  // Writes `row` as a row of memory file `datei` (MEZ 2, DT the Tm's date). Raises the
  // engine's error when the row cannot be written.
  void Insert(const RawRow& row, int32_t datei);

 private:
  // Prepares the statement for rows of `values` values.
  void Prepare(size_t values);

  std::string table_;
  bool databox_ = false;
  int32_t databox_id_ = 0;
  std::unordered_set<int32_t> stored_;
  platform::db::Command command_;
  size_t prepared_values_ = SIZE_MAX;
};

}  // namespace orvo
