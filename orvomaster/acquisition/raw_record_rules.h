#pragma once

#include <cstdint>
#include <optional>

#include "orvomaster/devices/tolv_typ.h"

// The value rules of single devices that the raw record store applies while it turns a record
// line into a row: which node, collector or Mandant gets which treatment, kept in one table
// (raw_record_rules.cpp), and the conversion of a register that holds an IEEE 754 single.
namespace orvo {

// What the store does differently for one collector. Everything false: the plain rules.
struct RawRecordRules {
  bool swapped_float_inputs_24_25 = false;  // inputs 24 and 25 hold a single, words swapped
  bool wrap_input_9 = false;                // input 9 above 1000 is a negative 16-bit count
  bool shift_file_4_on_v108 = false;        // firmware V1.08 moves file 4 one field right
  bool hundreds_input_1_file_5 = false;     // input 1 of file 5 is cut to whole hundreds
  bool analog_file_3_on_v106 = false;       // firmware V1.06 stores file 3's analog raw values
  bool insert_by_sql = false;               // the row is written by an INSERT, not the recordset
};

// The rules of `record`, from its node address (KNOTENADR) and its name (iername).
RawRecordRules RawRecordRulesFor(const TolvTyp& record);

// True for a central station: IERTyp begins with "Quelm" or holds "Multibox" (letter case
// as written), or iername in capitals begins with "Z".
bool IstZentrale(const TolvTyp& record);

// The single whose bit pattern is the whole number `value` (rounded half to even), taken as
// 32 bits: the range is -2^31 to 2^32 - 1, so the signed and the unsigned form of a pattern
// give the same single (-1046478848 and 3248488448 both give -20). No value (the input is
// Null) outside that range.
std::optional<double> SingleAusRegister(double value, bool swap_words);

}  // namespace orvo
