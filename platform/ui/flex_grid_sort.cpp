/*
 * Reorders the rows from first to last, inclusive, by the texts of the columns from first_col to
 * last_col, compared through a German-locale collator with or without case. One sort key is built
 * per cell, rows are ordered by index with a stable sort, and the rows are then moved back into
 * their slots.
 */
#include "platform/ui/flex_grid_sort.h"

#include <QtCore/QCollator>
#include <QtCore/QLocale>
#include <QtCore/QString>
#include <algorithm>
#include <numeric>
#include <utility>

namespace platform::ui {

void SortRows(std::vector<FlexRow>& rows, int32_t first, int32_t last, int32_t first_col,
              int32_t last_col, bool ignore_case, bool descending) {
  // A range of one row or none, or no key columns, leaves the rows untouched.
  if (last <= first || last_col < first_col) return;
  QCollator collator(QLocale(QLocale::German, QLocale::Germany));
  collator.setCaseSensitivity(ignore_case ? Qt::CaseInsensitive : Qt::CaseSensitive);

  // Sort keys are made once per cell; comparing them is much cheaper than collating texts.
  const int32_t count = last - first + 1;
  const int32_t width = last_col - first_col + 1;
  std::vector<QCollatorSortKey> keys;
  keys.reserve(static_cast<size_t>(count) * width);
  for (int32_t r = first; r <= last; ++r) {
    for (int32_t c = first_col; c <= last_col; ++c) {
      keys.push_back(collator.sortKey(QString::fromStdString(rows[r].cells[c].text)));
    }
  }
  auto compare = [&](int32_t a, int32_t b) {
    for (int32_t k = 0; k < width; ++k) {
      // The key of range row a, column offset k sits at a * width + k. Example: with width 2, row
      // 1 and offset 1 is keys[3].
      int result = keys[a * width + k].compare(keys[b * width + k]);
      if (result != 0) return result;
    }
    return 0;
  };

  std::vector<int32_t> order(count);
  std::iota(order.begin(), order.end(), 0);
  // Stability keeps rows with equal keys in their previous order in both directions, because
  // descending only flips the test.
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    return descending ? compare(a, b) > 0 : compare(a, b) < 0;
  });

  std::vector<FlexRow> sorted;
  sorted.reserve(count);
  for (int32_t i : order) sorted.push_back(std::move(rows[first + i]));
  // Only the slots from first to last are overwritten; rows outside the range stay in place.
  std::move(sorted.begin(), sorted.end(), rows.begin() + first);
}

}  // namespace platform::ui
