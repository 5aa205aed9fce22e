#pragma once

#include <cstdint>
#include <string>

#include "platform/vb/variant.h"

class QComboBox;
class QListWidget;

namespace platform::db {
class Connection;
}

// Filling a combo box or a list box with one item per row of a query, preselecting the item
// whose value matches. A number kept per item (VB's ItemData) is stored as the item's
// Qt::UserRole data. The boxes are filled with their signals held back; only the final
// selection signals, as a selection made by the program ran the control's handler in VB.
namespace orvo {

// Fills `combo` from `sql` on adobasis (`sql` comes back rewritten by ADO_GetRecordset). The
// item text is the first field of `fieldList` (";"-separated names) followed, for each further
// field, by `separator` and its value; a row whose first field is Null gives no item. When
// `selectValue` is not empty, the last item whose last listed field equals it is selected,
// else the first item. With `idField` each item keeps that field's value as a 32-bit number.
// Any error ends the fill silently; what was added stays.
void ADO_ComboFuellen(std::string& sql, QComboBox& combo, const std::string& fieldList,
                      const std::string& idField, const platform::vb::Variant& selectValue,
                      const std::string& separator);

// Fills `list` from `sql` on `connection` like ADO_ComboFuellen, the fields of an item
// separated by TAB and Null rows included. Returns -1 when the connection is not open, -2 when
// the query failed, -3 when it returned no row (the list is left as it was), otherwise the
// index of the selected item (0 also when no row matched). An error sets LetzterFehler and the
// fill goes on with its next step.
int16_t ADO_ListBoxFuellen(platform::db::Connection& connection, std::string& sql,
                           QListWidget& list, const std::string& fieldList,
                           const std::string& idField, const platform::vb::Variant& selectValue);

}  // namespace orvo
