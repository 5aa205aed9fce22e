/*
 * Copies the readings of an RB6 counter file into a customer's portal readings table for one meter
 * and index, taking only records whose time, less `shift`, is newer than the portal's last stored
 * time. RB6_In_LumioUebertragen reads the file in chunks of 1000 records and turns each accepted
 * record into a values text. ReadingsBatch collects these texts and sends them as one multi-row
 * INSERT per 10000 rows, plus a final partial batch. Nothing runs in a transaction, so batches
 * already sent stay stored when a later step fails.
 */
#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/rb6_record.h"
#include "orvomaster/counterfiles/rb6_search.h"
#include "orvomaster/counterfiles/record_file.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/string_builder.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/portal/bound_statement.h"
#include "orvomaster/portal/counter_file_transfer.h"
#include "orvomaster/portal/meter_lookups.h"
#include "platform/db/db_errors.h"
#include "platform/db/recordset.h"
#include "platform/fs/path_map.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// Rows per INSERT statement.
constexpr size_t kRowsPerInsert = 10000;
// Records read from the file at a time.
constexpr int64_t kRecordsPerRead = 1000;

// The rows of one INSERT into a readings table.
class ReadingsBatch {
 public:
  // The column order in head_ (meter_id, value, index_id, tm) is the order every added row text
  // must follow. The batch holds a reference to `portal`, so the connection must outlive it.
  ReadingsBatch(db::Connection& portal, const std::string& table)
      : portal_(portal),
        head_("INSERT INTO " + table + " (meter_id, value, index_id, tm) VALUES ") {}

  // The row is taken as a finished parenthesised text, such as "(12, 5.5, 1, 1000)", and is not
  // checked.
  void Add(std::string row) { rows_.push_back(std::move(row)); }
  size_t size() const { return rows_.size(); }

  // Sends the rows and empties the batch; the number of rows stored. A batch refused for a
  // key already stored is sent again row by row, and such rows are left out. Any other
  // refusal raises.
  int32_t Send() {
    // Joins the head and the rows with ", " into one statement. For three rows this gives "INSERT
    // ... VALUES (a), (b), (c)".
    int32_t stored = 0;
    text_.Clear();
    text_.Concat(head_);
    for (size_t k = 0; k < rows_.size(); ++k) {
      if (k > 0) text_.Concat(", ");
      text_.Concat(rows_[k]);
    }
    try {
      portal_.Execute(text_.Value());
      stored = static_cast<int32_t>(rows_.size());
    } catch (const std::exception& error) {
      // Only a duplicate key starts the row-by-row resend. In that resend, `stored` counts only
      // the rows the portal accepted.
      if (!db::IsDuplicateKey(error)) throw;
      for (const std::string& row : rows_) {
        try {
          portal_.Execute(head_ + row);
          ++stored;
        } catch (const std::exception& single) {
          if (!db::IsDuplicateKey(single)) throw;
        }
      }
    }
    // The batch is emptied only when Send returns normally.
    rows_.clear();
    return stored;
  }

 private:
  db::Connection& portal_;
  std::string head_;
  std::vector<std::string> rows_;
  concat text_;
};

}  // namespace

// Returns the number of rows stored. The failure codes are -1 when the header can't be read, -3
// when the header names fewer than 10 records, -2 when the file can't be opened, and -9 on any
// raised error, with the message in LetzterFehler.
int32_t RB6_In_LumioUebertragen(db::Connection& portal, const std::string& customer,
                                const std::string& path, int32_t meter_id, uint8_t index,
                                StatusLabel& label, int32_t shift, bool neu_import) {
  const std::string not_opened = "Fehler RB6_In_LumioUebertragen  öffnen Datei " + path;
  try {
    RB6Header header;
    if (RB6_HeaderLesen(path, header) != 0) {
      LogSchreiben(not_opened);
      return -1;
    }
    if (header.Letzter.Wert < 10) return -3;
    const std::string table = PortalReadingsTable(portal, customer);
    if (table.empty()) throw std::runtime_error("Ungültige Kundennummer: " + customer);
    // Removes every row of the meter, of all indexes, before the file is opened. A later -2
    // therefore leaves the meter with no rows.
    if (neu_import) {
      ExecuteBound(portal, "delete from  " + table + " where meter_id = ?",
                   {vb::Variant(meter_id)});
    }
    RecordFile file;
    if (!OeffneMitDaten(file, platform::fs::ResolvePath(path), false)) {
      LogSchreiben(not_opened);
      return -2;
    }

    // The portal's last time of the meter, on the program's portal connection and Mandant.
    double stored = 0;
    std::string readings;
    // The last time is read through adoExport and MandantNr, not through `portal` and `customer`.
    // A result of 0 means there is no reading yet, and the file is then read from its first data
    // record.
    int32_t last =
        Lumio_meter_GetLetzterZStand(adoExport, MandantNr, meter_id, stored, readings, 1);
    if (last < 0) throw std::runtime_error(LetzterFehler);
    const std::string meter = std::to_string(meter_id);
    const std::string idx = std::to_string(index);
    int32_t zero = 0;
    int32_t shown = last;
    label.SetCaption("Bearbeite lznr " + meter + "  Idx=" + idx + "  von Datum " + TmToText(zero) +
                     " bis " + vb::CStr(TmToDate(shown)) + "  " + path);

    // The last record named by the header, bounded by what the file holds.
    const int64_t end = std::min<int64_t>(std::llround(header.Letzter.Wert),
                                          file.Length() / static_cast<int64_t>(kRb6SatzLaenge));
    int32_t total = 0;
    ReadingsBatch batch(portal, table);
    if (int64_t{header.Letzter.Tm} - shift > last) {
      // About the portal's last time, compared unshifted: an hour early; the time test below
      // passes over the older records.
      int64_t start = last == 0 ? kRb6ErsteDatenPos : RB6_SuchePosTm(file, 10, end, last, -450);
      start = std::max(start, kRb6ErsteDatenPos);
      const std::string shown_end = " " + std::to_string(std::llround(header.Letzter.Wert));
      platform::ui::EventPacer events;
      // Record numbers start at 1, and the byte offset is (from - 1) times the record length. With
      // start 1 and end 2500, the chunks are 1–1000, 1001–2000 and 2001–2500, the last with count
      // 500.
      for (int64_t from = start; from <= end; from += kRecordsPerRead) {
        const int64_t count = std::min(kRecordsPerRead, end - from + 1);
        const std::string bytes = file.ReadAt((from - 1) * static_cast<int64_t>(kRb6SatzLaenge),
                                              static_cast<size_t>(count) * kRb6SatzLaenge);
        for (int64_t k = 0; k < count; ++k) {
          const int64_t r = from + k;
          events.DoEvents();
          const RB6Satz record =
              DecodeRb6Satz(std::string_view(bytes).substr(k * kRb6SatzLaenge, kRb6SatzLaenge));
          const int64_t time = int64_t{record.Tm} - shift;
          // Raising `last` with each accepted record means only strictly increasing shifted times
          // are stored. A record whose time equals or precedes an earlier one is skipped.
          if (time > last) {
            last = static_cast<int32_t>(time);
            batch.Add("(" + meter + ", " + ZahlInSQLText(vb::Variant(record.Wert)) + ", " + idx +
                      ", " + std::to_string(time) + ")");
            if (batch.size() == kRowsPerInsert) total += batch.Send();
          }
          // The label and the event pump are refreshed on every record number divisible by 1000.
          if (r % 1000 == 0) {
            int32_t tm = record.Tm;
            label.SetCaption("Bearbeite lznr " + meter + "  Idx=" + idx + "   Datum " +
                             TmToText(tm) + " Satz " + std::to_string(r) + " von " + shown_end);
            platform::ui::DoEvents();
          }
        }
      }
      // Rows still pending after the last record.
      if (batch.size() > 0) total += batch.Send();
    }
    file.Close();
    label.SetCaption("meter_id =" + meter + " : " + std::to_string(batch.size()) +
                     " Werte für Idx=" + idx +
                     " übertragen. 0 Fehler festgestellt  AnzSätze = " + std::to_string(total));
    return total;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -9;
  }
}

}  // namespace orvo
