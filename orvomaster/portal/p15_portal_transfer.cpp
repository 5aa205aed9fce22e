/*
 * Transfers one meter's samples from a 15p ring file into the customer's portal readings table as
 * running totals. The header gives the ring's size, the slot to start from (Back) and the slot to
 * stop before (PosNeu), and IsRing rejects a header that does not fit the file before anything is
 * read. The meter's newest stored reading decides which samples are new and which total to
 * continue from. Each new sample's value is added to that total and stored at its shifted time.
 * The result is 0, -2 when the header, file or ring is unusable, or -9 with LetzterFehler set for
 * any thrown error.
 */
#include <exception>
#include <stdexcept>
#include <string>

#include "orvomaster/counterfiles/little_endian.h"
#include "orvomaster/counterfiles/p15_file.h"
#include "orvomaster/counterfiles/p15_record.h"
#include "orvomaster/counterfiles/record_file.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/portal/bound_statement.h"
#include "orvomaster/portal/counter_file_transfer.h"
#include "orvomaster/portal/meter_lookups.h"
#include "orvomaster/portal/meter_readings_store.h"
#include "platform/fs/path_map.h"
#include "platform/ui/event_pump.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// Running totals restart from the remainder past this.
constexpr double kWrap = 1e10;

// Whether the header describes a ring of three-Long samples that the file holds whole.
bool IsRing(const Header15p& h, int64_t file_length) {
  // The write position must be a real slot, while Back may equal AnzWerte, which the walk below
  // reads as slot 0.
  if (h.AnzWerte < 1 || h.PosNeu < 0 || h.PosNeu >= h.AnzWerte) return false;
  // At least 12 bytes per sample, because the time is read at offset 0 and the value at offset 8
  // of each slot.
  if (h.Back < 0 || h.Back > h.AnzWerte || h.BytesProWert < 12) return false;
  return Slot15pOffset(h, h.AnzWerte) <= file_length;
}

}  // namespace

int32_t MBus_RB_DateiIn_Lumio_MeterReadingsUebertragen(platform::db::Connection& portal,
                                                       const std::string& customer,
                                                       const std::string& path, int32_t meter_id,
                                                       uint8_t index, StatusLabel& label,
                                                       int32_t shift, bool neu_import,
                                                       double start_value) {
  try {
    const std::string table = PortalReadingsTable(portal, customer);
    if (table.empty()) throw std::runtime_error("Ungültige Kundennummer: " + customer);
    // A new import removes all of the meter's rows from the customer's table before the ring file
    // is opened.
    if (neu_import) {
      ExecuteBound(portal, "delete from  " + table + " where meter_id = ?",
                   {vb::Variant(meter_id)});
    }
    Header15p h;
    int32_t newest = 0;
    int32_t oldest = 0;
    if (RB_15pHeaderLesen(path, h, newest, oldest) != 0) return -2;
    RecordFile file;
    if (!OeffneMitDaten(file, platform::fs::ResolvePath(path), false)) return -2;
    if (!IsRing(h, file.Length())) {
      LetzterFehler = "Kein gültiger Ring in " + path;
      return -2;
    }

    double total = start_value;
    std::string readings;
    const int32_t last =
        Lumio_meter_GetLetzterZStand(portal, customer, meter_id, total, readings, index);
    if (last < 0) throw std::runtime_error(LetzterFehler);
    // With no stored reading (0), the sum restarts from start_value whatever the lookup left in
    // total; otherwise it continues from the stored total.
    if (last == 0) total = start_value;

    // A sample takes whole words: BytesProWert / 4 of them.
    const size_t stride = static_cast<size_t>(Slot15pOffset(h, 1) - Slot15pOffset(h, 0));
    const std::string ring =
        file.ReadAt(Slot15pOffset(h, 0), static_cast<size_t>(h.AnzWerte) * stride);
    file.Close();
    const std::string meter = std::to_string(meter_id);
    const std::string idx = std::to_string(index);
    platform::ui::EventPacer events;
    int32_t count = 0;
    // The walk runs from Back up to, but not including, PosNeu and wraps at AnzWerte. With
    // AnzWerte 5, Back 3 and PosNeu 1 it visits slots 3, 4 and 0; with Back equal to PosNeu it
    // visits none.
    int32_t slot = h.Back == h.AnzWerte ? 0 : h.Back;
    for (int32_t steps = 0; steps < h.AnzWerte && slot != h.PosNeu; ++steps) {
      const size_t at = static_cast<size_t>(slot) * stride;
      int32_t tm = GetLong(ring, at);
      const int32_t value = GetLong(ring, at + 8);
      // count also includes slots skipped below, so it and the closing message give slots visited,
      // not readings stored.
      ++count;
      if (count % 100 == 0) {
        label.SetCaption(std::to_string(slot) + "  " + std::to_string(h.PosNeu) + "  " +
                         std::to_string(count) + " Bearbeite lznr " + meter + "  Idx=" + idx +
                         "   Datum " + TmToText(tm) + " " + path);
      }
      const int64_t utc = int64_t{tm} - shift;
      // Samples the portal holds already, and one ahead of the clock, are left for later.
      if (tm > 100000 && utc > last && utc - GetTmUTCJetzt() <= 100) {
        total += value;
        // For example, 9,999,999,990 plus 20 gives 10,000,000,010, which is stored as 10.
        if (total > kWrap) total -= kWrap;
        if (Lumio_MeterReadings_DatenSatzSpeichern(portal, customer, meter_id,
                                                   static_cast<int32_t>(utc), total, index) == -1) {
          throw std::runtime_error(LetzterFehler);
        }
      }
      events.DoEvents();
      slot = slot + 1 == h.AnzWerte ? 0 : slot + 1;
    }
    const std::string done = "meter_id =" + meter + " : " + std::to_string(count) +
                             " Werte für Idx=" + idx + " aus " + path + " übertragen. " +
                             std::to_string(count);
    label.SetCaption(done);
    LogSchreiben(done);
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -9;
  }
}

}  // namespace orvo
