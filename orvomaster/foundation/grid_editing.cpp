#include "orvomaster/foundation/grid_editing.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QLineEdit>
#include <cmath>
#include <exception>

#include "orvomaster/foundation/grid_steps.h"
#include "orvomaster/foundation/state.h"
#include "platform/ui/beep.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/flex_grid_errors.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
namespace vb = platform::vb;

// VB's key codes of the edit box's KeyDown.
constexpr int16_t kKeyReturn = 13;
constexpr int16_t kKeyEscape = 27;
constexpr int16_t kKeyUp = 38;
constexpr int16_t kKeyDown = 40;

// Form coordinates are twips; the widgets place in pixels.
int PixelsFromTwips(int32_t twips) {
  return static_cast<int>(std::lround(static_cast<double>(twips) / ui::kTwipsPerPixel));
}

// The editable-columns list allows the current column: empty, or it holds ";col;".
bool ColumnEditable(const ui::FlexGrid& grid, const std::string& spaltenListe) {
  if (spaltenListe.empty()) return true;
  return vb::InStr(spaltenListe, ";" + std::to_string(grid.Col()) + ";") > 0;
}

// The cell's text contains the search text, exactly or without regard to case.
bool CellMatches(const std::string& cell, const std::string& suchText, int16_t grossKlein) {
  if (grossKlein != 0) return vb::InStr(cell, suchText) > 0;
  return vb::InStr(vb::UCase(cell), vb::UCase(suchText)) > 0;
}

// The first row from `start_row` on with a matching cell in columns `first` to `last`, or -1.
int32_t FindRow(const ui::FlexGrid& grid, int32_t start_row, int32_t first, int32_t last,
                const std::string& suchText, int16_t grossKlein) {
  for (int32_t r = start_row; r < grid.Rows(); ++r) {
    for (int32_t c = first; c <= last; ++c) {
      if (grid.ColWidth(c) <= 1) continue;  // hidden columns never match
      if (CellMatches(grid.TextMatrix(r, c), suchText, grossKlein)) return r;
    }
  }
  return -1;
}

}  // namespace

void FlexGridZeileMarkieren(ui::FlexGrid& grid, int32_t row) {
  if (row >= 0) grid.SetRow(row);
  grid.SetRowSel(grid.Row());
  grid.SetCol(0);
  grid.SetColSel(grid.Cols() - 1);
}

void FlexGridTopRowSetzen(ui::FlexGrid& grid, int32_t& row) {
  while (row >= 1) {
    try {
      grid.SetTopRow(row);
      return;
    } catch (const vb::VbError& e) {
      LetzterFehler = e.what();
      if (e.Number() != ui::kFlexErrBadRowValue) return;
      --row;  // the grid cannot show this row at the top: try the one above
    } catch (const std::exception& e) {
      LetzterFehler = e.what();
      return;
    }
  }
}

void FlexGridSuchen(ui::FlexGrid& grid, const std::string& suchText, int16_t& grossKlein,
                    int32_t spalte, bool weiterSuchen) {
  int32_t start = grid.Row();
  // A single letter typed into a fresh search starts near the top (below row 1).
  if (!weiterSuchen && vb::Len(suchText) == 1) start = 1;
  const int32_t first = spalte == -1 ? 0 : spalte;
  const int32_t last = spalte == -1 ? grid.Cols() - 1 : spalte;

  bool searched_from_top = false;
  while (true) {
    int32_t found = FindRow(grid, start + 1, first, last, suchText, grossKlein);
    if (found >= 0) {
      int32_t top = found;
      FlexGridTopRowSetzen(grid, top);
      grid.SetRow(found);
      FlexGridZeileMarkieren(grid, -1);
      return;
    }
    if (start - 1 > 2) grid.SetRow(start - 1);
    FlexGridZeileMarkieren(grid, -1);
    // A search from the top that found nothing has looked at every row: asking again could
    // only repeat it, and an unattended Yes would repeat it for ever.
    if (searched_from_top) return;
    const int answer = ui::MsgBox("Keinen weiteren Eintrag mit >" + suchText + "< gefunden. \r" +
                                      "Möchten Sie am Anfang mit der Suche beginnen?",
                                  ui::vbYesNo, "Suchen");
    if (answer != ui::vbYes) return;
    start = 0;
    searched_from_top = true;
  }
}

void FlexGridSortieren(ui::FlexGrid& grid, int32_t& letzteSpalte, int16_t sortierArt1,
                       int16_t sortierArt2) {
  SkipOnError([&] { grid.SetRedraw(false); });
  // Only a click on a header cell of row 0 outside the fixed columns sorts.
  if (grid.MouseRow() == 0 && grid.MouseCol() > grid.FixedCols() - 1) {
    SkipOnError([&] { grid.SetCol(grid.MouseCol()); });
    SkipOnError([&] {
      if (grid.Col() != letzteSpalte) grid.SetTag("0");
    });
    SkipOnError([&] {
      // The Tag holds the kind applied last: after the second kind, or after a change of
      // column ("0"), the first kind comes next.
      const double last_kind = vb::Val(grid.Tag());
      if (last_kind == sortierArt2 || last_kind == 0) {
        grid.SetSort(sortierArt1);
        grid.SetTag(std::to_string(sortierArt1));
      } else {
        grid.SetSort(sortierArt2);
        grid.SetTag(std::to_string(sortierArt2));
      }
    });
    letzteSpalte = grid.Col();
    SkipOnError([&] { grid.SetCol(0); });
    SkipOnError([&] { grid.SetRow(0); });
  }
  SkipOnError([&] { grid.SetRedraw(true); });
}

void FlexGridEditKeyPress(ui::FlexGrid& grid, QLineEdit& editBox, int16_t& keyAscii,
                          const std::string& spaltenListe) {
  if (!ColumnEditable(grid, spaltenListe)) return;
  if (keyAscii < 0 || keyAscii > 32) {
    // A printable key starts a new text with that character.
    editBox.setText(QString::fromStdString(vb::Chr(keyAscii)));
    editBox.setCursorPosition(1);
  } else {
    // Control keys, Enter and blank edit the cell's own text, cursor at its end.
    const std::string text = grid.Text();
    editBox.setText(QString::fromStdString(text));
    editBox.setCursorPosition(vb::Len(text));
  }
  SkipOnError([&] {
    editBox.move(grid.x() + PixelsFromTwips(grid.CellLeft()),
                 grid.y() + PixelsFromTwips(grid.CellTop()));
  });
  SkipOnError([&] {
    editBox.resize(PixelsFromTwips(grid.CellWidth() - 8), PixelsFromTwips(grid.CellHeight() - 8));
  });
  editBox.setVisible(true);
  editBox.setFocus();
}

void FlexGridEditKeyDown(ui::FlexGrid& grid, QLineEdit& editBox, int16_t& keyCode,
                         int16_t /*shift*/, const std::string& spaltenListe) {
  if (!ColumnEditable(grid, spaltenListe)) return;
  switch (keyCode) {
    case kKeyEscape:
      editBox.setVisible(false);
      grid.setFocus();
      break;
    case kKeyReturn:
    case kKeyDown:
      grid.setFocus();
      ui::DoEvents();
      if (grid.Row() < grid.Rows() - 1) grid.SetRow(grid.Row() + 1);
      if (keyCode == kKeyReturn && grid.Col() == grid.Cols() - 1 && grid.Row() == grid.Rows() - 1) {
        grid.AddItem("");
      }
      break;
    case kKeyUp:
      grid.setFocus();
      ui::DoEvents();
      if (grid.Row() > grid.FixedRows()) grid.SetRow(grid.Row() - 1);
      break;
    default:
      break;  // the box handles every other key itself
  }
}

void FlexGridEditBoxPositionieren(QLineEdit& editBox, ui::FlexGrid& grid) {
  if (grid.CellWidth() < 2) return;
  editBox.move(grid.x() + PixelsFromTwips(grid.CellLeft()),
               grid.y() + PixelsFromTwips(grid.CellTop()));
  editBox.resize(PixelsFromTwips(grid.CellWidth()), PixelsFromTwips(grid.CellHeight()));
  if (editBox.isVisible()) editBox.setFocus();
}

void FlexGridZeileFaerben(ui::FlexGrid& grid, int32_t farbe, int32_t row) {
  const int32_t remembered = grid.Row();
  if (row > -1 && row <= grid.Rows() - 1) grid.SetRow(row);
  for (int32_t c = grid.FixedCols(); c < grid.Cols(); ++c) {
    grid.SetCol(c);
    if (grid.CellBackColor() == farbe) break;  // coloured before: the rest is, too
    grid.SetCellBackColor(farbe);
  }
  grid.SetRow(remembered);
}

vb::Variant FlexGridSpalteSummieren(ui::FlexGrid& grid, int32_t ersteZeile, int32_t letzteZeile,
                                    int32_t spalte, int32_t summenZeile) {
  try {
    if (grid.Rows() == 1) return vb::Variant();
    vb::Variant sum;  // stays Empty until the first numeric cell
    for (int32_t r = ersteZeile; r <= letzteZeile; ++r) {
      const std::string text = grid.TextMatrix(r, spalte);
      if (text.empty() || !vb::IsNumeric(text)) continue;
      sum = (sum.IsEmpty() ? 0.0 : sum.DoubleValue()) + vb::CDbl(text);
    }
    if (summenZeile != -1) {
      while (summenZeile > grid.Rows() - 1) grid.AddItem("");
      grid.SetTextMatrix(summenZeile, spalte, vb::Format(sum, "#,###.00"));
    }
    return sum;
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    ui::Beep();
    return vb::Variant();
  }
}

void FlexGridInZwischenablage(ui::FlexGrid& grid) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard != nullptr) clipboard->clear();
  SkipOnError([&] { grid.SetRow(0); });
  SkipOnError([&] { grid.SetCol(0); });
  SkipOnError([&] { grid.SetRowSel(grid.Rows() - 1); });
  SkipOnError([&] { grid.SetColSel(grid.Cols() - 1); });
  SkipOnError([&] {
    if (clipboard != nullptr) clipboard->setText(QString::fromStdString(grid.Clip()));
  });
}

}  // namespace orvo
