// Drawing of the FlexGrid: fixed rows and columns stay in place, the others scroll by whole
// rows and columns; cells show their own colours and fonts, the selected block is highlighted.
#include <QtGui/QPainter>
#include <QtGui/QPen>
#include <vector>

#include "platform/ui/flex_grid.h"

namespace platform::ui {

namespace {

// An OLE colour (0x00BBGGRR) as Qt's; 0, the grid's "default", and the system colours
// (high bit set) give `fallback`.
QColor OleColor(int32_t ole, const QColor& fallback) {
  if (ole == 0 || (static_cast<uint32_t>(ole) & 0x80000000u) != 0) return fallback;
  return QColor(ole & 0xFF, (ole >> 8) & 0xFF, (ole >> 16) & 0xFF);
}

// Whether a text reads as a number, for flexAlignGeneral: an optional sign, digits with
// "." or "," between them, nothing else.
bool LooksNumeric(const QString& text) {
  const QString trimmed = text.trimmed();
  int digits = 0;
  for (int i = 0; i < trimmed.size(); ++i) {
    const QChar ch = trimmed.at(i);
    if (ch.isDigit()) {
      ++digits;
    } else if (!((ch == u'-' || ch == u'+') && i == 0) && ch != u'.' && ch != u',') {
      return false;
    }
  }
  return digits > 0;
}

Qt::Alignment AlignmentFlags(int16_t code, const QString& text) {
  switch (code) {
    case flexAlignLeftTop:
      return Qt::AlignLeft | Qt::AlignTop;
    case flexAlignLeftCenter:
      return Qt::AlignLeft | Qt::AlignVCenter;
    case flexAlignLeftBottom:
      return Qt::AlignLeft | Qt::AlignBottom;
    case flexAlignCenterTop:
      return Qt::AlignHCenter | Qt::AlignTop;
    case flexAlignCenterCenter:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    case flexAlignCenterBottom:
      return Qt::AlignHCenter | Qt::AlignBottom;
    case flexAlignRightTop:
      return Qt::AlignRight | Qt::AlignTop;
    case flexAlignRightCenter:
      return Qt::AlignRight | Qt::AlignVCenter;
    case flexAlignRightBottom:
      return Qt::AlignRight | Qt::AlignBottom;
    default:
      return (LooksNumeric(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
  }
}

QFont CellFont(const QFont& grid_font, const FlexCellFormat& format) {
  QFont font = grid_font;
  if (!format.font_name.empty()) font.setFamily(QString::fromStdString(format.font_name));
  if (format.font_size) font.setPointSizeF(*format.font_size);
  if (format.bold) font.setBold(*format.bold);
  if (format.italic) font.setItalic(*format.italic);
  if (format.underline) font.setUnderline(*format.underline);
  if (format.strikethrough) font.setStrikeOut(*format.strikethrough);
  return font;
}

}  // namespace

void FlexGrid::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const QSize area = viewport()->size();

  // The rows and columns in view with their positions: fixed ones first, then the scrolling
  // ones from TopRow and LeftCol until the window's edge.
  std::vector<std::pair<int32_t, int>> rows;
  int y = 0;
  for (int32_t r = 0; r < FixedRows() && y < area.height(); y += RowHeightPx(r++)) {
    rows.emplace_back(r, y);
  }
  for (int32_t r = TopRow(); r < Rows() && y < area.height(); y += RowHeightPx(r++)) {
    rows.emplace_back(r, y);
  }
  std::vector<std::pair<int32_t, int>> cols;
  int x = 0;
  for (int32_t c = 0; c < FixedCols() && x < area.width(); x += ColWidthPx(c++)) {
    cols.emplace_back(c, x);
  }
  for (int32_t c = LeftCol(); c < Cols() && x < area.width(); x += ColWidthPx(c++)) {
    cols.emplace_back(c, x);
  }

  const FlexBlock selection = model_.Selection();
  const bool block_selected =
      selection.top != selection.bottom || selection.left != selection.right;
  for (const auto& [row, top] : rows) {
    const int height = RowHeightPx(row);
    if (height == 0) continue;
    for (const auto& [col, left] : cols) {
      const int width = ColWidthPx(col);
      if (width == 0) continue;
      PaintCell(painter, row, col, QRect(left, top, width, height), selection, block_selected);
    }
  }
}

void FlexGrid::PaintCell(QPainter& painter, int32_t row, int32_t col, const QRect& rect,
                         const FlexBlock& selection, bool block_selected) const {
  const FlexCell& cell = model_.CellAt(row, col);
  const bool fixed = row < FixedRows() || col < FixedCols();
  const bool current = row == Row() && col == Col();
  // As MSFlexGrid: the current cell is never highlighted, the rest of a block is.
  const bool highlighted = !fixed && !current && block_selected && row >= selection.top &&
                           row <= selection.bottom && col >= selection.left &&
                           col <= selection.right;

  QColor back = palette().color(fixed ? QPalette::Button : QPalette::Base);
  QColor fore = palette().color(fixed ? QPalette::ButtonText : QPalette::Text);
  if (highlighted) {
    back = palette().color(QPalette::Highlight);
    fore = palette().color(QPalette::HighlightedText);
  } else {
    back = OleColor(cell.format().back_color, back);
  }
  painter.fillRect(rect, back);

  painter.setPen(fixed ? palette().color(QPalette::Shadow) : QColor(192, 192, 192));
  painter.drawLine(rect.topRight(), rect.bottomRight());
  painter.drawLine(rect.bottomLeft(), rect.bottomRight());

  if (!cell.text.empty()) {
    const QString text = QString::fromStdString(cell.text);
    painter.setFont(CellFont(font(), cell.format()));
    painter.setPen(fore);
    painter.drawText(rect.adjusted(2, 0, -3, -1),
                     AlignmentFlags(model_.ColAlignment(col), text) | Qt::TextSingleLine, text);
  }

  if (current && !fixed && hasFocus()) {
    QPen pen(fore, 1, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(1, 1, -3, -3));
  }
}

}  // namespace platform::ui
