#pragma once

#include <cstdint>
#include <string>

namespace platform::ui {
class FlexGrid;
}

// The statements that clicks in the raw grid and the change list propose in the statement box
// Text25. They are texts for the operator, who may change them before "Sql Ausführen" runs
// them; nothing here touches a database. `tabelle` is the raw table of the period load,
// already quoted.
namespace orvo {

// The click on data cell (r, c): sets the column to the value of the cell above (a number
// text with "."; the header row above row 1 gives 0), for the row's NR.
std::string EinzelVorschlag(const platform::ui::FlexGrid& grid, const std::string& tabelle,
                            int32_t r, int32_t c);

// The double click on data cell (r, c): carries the cell's text, as the grid shows it, to the
// row below (both bounds its NR). False, and `sql` untouched, on the last row.
bool BereichVorschlag(const platform::ui::FlexGrid& grid, const std::string& tabelle, int32_t r,
                      int32_t c, std::string& sql);

// The statement of change-list row e (columns "Nr", "Eing", "Wert", "Neu", "Zeile").
std::string AenderungSql(const platform::ui::FlexGrid& liste, const std::string& tabelle,
                         int32_t e);

// Column 0 of a change-list row with its exclusion mark toggled: "*" appended when it holds
// none, else every "*" removed.
std::string MarkeUmschalten(const std::string& nr);

}  // namespace orvo
