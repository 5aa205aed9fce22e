#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/flex_grid_model.h"

namespace platform::ui {

// Orders rows `first` to `last` of `rows` by the texts of columns `first_col` to `last_col`,
// the leftmost column first, as the grid's Sort does for its text kinds. Texts compare as a
// German system compared them (umlauts beside their base letters); `ignore_case` makes "a" and
// "A" equal. Rows that compare equal keep their order. The indexes must be in range.
void SortRows(std::vector<FlexRow>& rows, int32_t first, int32_t last, int32_t first_col,
              int32_t last_col, bool ignore_case, bool descending);

}  // namespace platform::ui
