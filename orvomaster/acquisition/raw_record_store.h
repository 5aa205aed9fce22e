#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/db/recordset.h"

// The raw record store: one record line read from a device memory file becomes one row of the
// collector's raw table, through the recordset the readout keeps open on that table.
namespace orvo {

// What the time field of a record line holds, which decides what is added to it for a Tm.
enum class RawLineKind {
  kTm,             // already a Tm (the logger readout and the memory re-read build such lines)
  kStationTime,    // a station's time: seconds since 01.01.1980 (station replies)
  kCollectorTime,  // the device's own count: the collector's TmBasis is added (text imports)
};

// Field `n` (from 0) of a record line's fields as written; "" past the last.
const std::string& RawLineField(const std::vector<std::string>& fields, int32_t n);

// True when `value`, rounded as CLng rounds (halves to even), fits the Long range.
bool RoundsToLong(double value);

// 1 when the store reads the values of a line of memory file `datei` one field further right
// than HS_SpalteStartEing says (file 4 with 69 fields, or node 5001 on firmware V1.08; input 64
// is then stored as 0), else 0.
int32_t RawValueShift(const TolvTyp& record, int32_t datei, size_t field_count);

// The row a record line becomes: its Tm, record number and values, input 1 first (no value
// for an input whose register lies outside 32 bits).
struct RawRow {
  int32_t tm = 0;
  int32_t satz_nr = 0;
  std::vector<std::optional<double>> values;
};

// Makes the row of record line `zeile` as ADO_RohdatensatzSpeichern stores it (the same time
// base, offset, refusals and value rules; a station's "Schalthandlungen" file raised to 8
// inputs in the record), without the duplicate test and without writing anything.
//  0  made; -1 refused (record number 0, with LetzterFehler and the log line; a record number
//  outside the Long range, with LetzterFehler; a Tm more than an hour ahead of the PC clock,
//  silent); -3 a field or `datei` failed (LetzterFehler).
int32_t RawRowOfLine(TolvTyp& record, const std::string& zeile, int32_t datei, double offset,
                     bool umrechnen, RawLineKind art, RawRow& row);
// The same for a line given as its fields (field 0 first).
int32_t RawRowOfLine(TolvTyp& record, const std::vector<std::string>& fields, int32_t datei,
                     double offset, bool umrechnen, RawLineKind art, RawRow& row);

// Why RawRowOfLine refuses record line `fields` (a Tm more than an hour ahead of the PC
// clock, record number 0, a record number outside the Long range), as a text for a log line;
// "" when it does not refuse it. Writes nothing: no LetzterFehler, no log line. A caller that
// hands many lines on and names each refused one takes its reason from here, since the
// refusal for the time leaves LetzterFehler as it was.
std::string RawLineRefusal(const TolvTyp& record, const std::vector<std::string>& fields,
                           int32_t datei, double offset, RawLineKind art);

// The reason a line is refused for time `tm` lying more than an hour ahead of the PC clock.
std::string AheadOfClockText(int32_t tm);

// Stores record line `zeile` (fields separated by ";", placed as the record's HS_Datei(datei)
// says) as a row of the raw table under `recordset` (open, updatable). Tm is the line's time
// plus the base of `art` plus `offset`, rounded.
//  0  stored; the recordset stands on the new row.
// -1  refused: record number 0 (LetzterFehler "Satznummer = 0. [Nicht erlaubt]" and a line
//     in the daily log), a record number outside the Long range (LetzterFehler), or a Tm more
//     than an hour ahead of the PC clock (silent).
// -2  the recordset holds a row with that Tm already (only unless `ohne_test`).
// -3  not stored: a field, the write of the row or the INSERT failed, or `datei` lies outside
//     0 to 11; LetzterFehler holds the reason and nothing of the row is kept.
// Registers of inputs with ModVarTyp 2 or 3 in file 0 are read as IEEE 754 singles when
// `umrechnen`. The collectors "Z2519" and "Z2520" get their row by an INSERT on rohdaten
// (raw_record_insert.h) instead of the recordset, with `inserted` values where the caller
// counted them in the line (a station reply up to its check field), else as many as the
// recordset's row would hold; at most AnzEing (the columns of their table). A station's
// "Schalthandlungen" file that declares fewer than 8 inputs is raised to 8 in the record.
int32_t ADO_RohdatensatzSpeichern(platform::db::Recordset& recordset, TolvTyp& record,
                                  const std::string& zeile, int32_t datei, double offset,
                                  bool ohne_test, bool umrechnen, RawLineKind art,
                                  std::optional<int32_t> inserted = std::nullopt);

// The number value of field `feld` (from 0) of a record line: Val of its text.
double RawLineNumber(const std::string& zeile, int32_t feld);

// What `art` adds to a line's time for a Tm (0, 315532800 or the record's TmBasis).
int32_t RawLineTimeBase(const TolvTyp& record, RawLineKind art);

}  // namespace orvo
