#pragma once

#include <cstdint>

namespace platform::ui {

// The run-time errors the grid raises, with the numbers MSFlexGrid used: the program traps
// some of them by number (a refused TopRow is 30009 and makes it try the row above).
enum FlexGridError : int32_t {
  kFlexErrBadValue = 380,         // a property value out of its range (Rows = -1, Sort = 42)
  kFlexErrBadIndex = 381,         // a row or column index out of range (TextMatrix, ColWidth)
  kFlexErrBadRowValue = 30009,    // Row, RowSel or TopRow refused
  kFlexErrBadColValue = 30010,    // Col, ColSel or LeftCol refused
  kFlexErrRemoveLastRow = 30015,  // RemoveItem of the last row that is not fixed
};

// Throws platform::vb::VbError with `number` and the grid's German text for it.
[[noreturn]] void RaiseFlexGridError(int32_t number);

}  // namespace platform::ui
