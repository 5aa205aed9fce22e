#include "platform/ui/testing/layout_check.h"

#include <QtCore/QMetaObject>
#include <QtCore/QStringList>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QWidget>
#include <algorithm>
#include <cstring>

namespace platform::ui::testing {
namespace {

// The widget as a test's reader finds it: its object name (or "?") and its Qt class.
std::string Name(const QWidget& widget) {
  const QString name = widget.objectName();
  const QString text = name.isEmpty() ? QStringLiteral("?") : name;
  const char* klasse = widget.metaObject()->className();
  return text.toStdString() + " (" + klasse + ")";
}

std::string Size(const QRect& rect) {
  return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " +
         std::to_string(rect.width()) + "x" + std::to_string(rect.height());
}

// The first Qt class of the widget's class chain: a panel class of the program without its
// own meta object reports its Qt base.
const char* QtClass(const QWidget& widget) {
  for (const QMetaObject* meta = widget.metaObject(); meta != nullptr; meta = meta->superClass()) {
    const char* name = meta->className();
    if (name[0] == 'Q' && std::strstr(name, "::") == nullptr) return name;
  }
  return "";
}

// Widgets whose children are the form's own controls; every other widget lays out its inner
// parts itself (grids, lists, combo and spin boxes).
bool IsContainer(const QWidget& widget) {
  const std::string klasse = QtClass(widget);
  return klasse == "QWidget" || klasse == "QFrame" || klasse == "QGroupBox" ||
         klasse == "QDialog" || klasse == "QMainWindow";
}

bool IsOpaque(const QWidget& widget) {
  return widget.autoFillBackground() || widget.testAttribute(Qt::WA_OpaquePaintEvent);
}

// A button's caption as drawn: "&" marks the mnemonic, "&&" is one "&".
QString Shown(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text;
}

QSize TextSize(const QFontMetrics& metrics, const QString& text) {
  const QStringList lines = text.split(QLatin1Char('\n'));
  int width = 0;
  for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
  const int height = metrics.height() + metrics.lineSpacing() * static_cast<int>(lines.size() - 1);
  return {width, height};
}

// The room a control's text needs, frame, margins and indicator included; an empty size when
// the control has no single-line text to check.
QSize Needed(const QWidget& widget) {
  const QFontMetrics metrics(widget.font());
  const QStyle* style = widget.style();
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
    const QString text = label->text();
    if (text.isEmpty() || label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
      return {};
    }
    const int frame = label->frameWidth();
    const int margin = label->margin();
    // As QLabel draws: a negative indent on a framed label is half an "x".
    int indent = label->indent();
    if (indent < 0) indent = frame > 0 ? metrics.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    const int rand = 2 * frame + 2 * margin;
    QSize size = TextSize(metrics, text);
    if (label->wordWrap()) {
      // Broken into lines of the label's width: the lines must fit its height, and no word
      // may be wider than a line.
      const int zeile = std::max(1, label->width() - rand - indent);
      size = metrics.boundingRect(QRect(0, 0, zeile, 1 << 20), Qt::TextWordWrap, text).size();
    }
    return {size.width() + rand + indent, size.height() + rand};
  }
  const auto* button = qobject_cast<const QAbstractButton*>(&widget);
  if (button == nullptr || button->text().isEmpty()) return {};
  const QSize text = TextSize(metrics, Shown(button->text()));
  if (qobject_cast<const QCheckBox*>(button) != nullptr) {
    const int indicator = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button);
    const int spacing = style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
    return {indicator + spacing + text.width(), text.height()};
  }
  if (qobject_cast<const QRadioButton*>(button) != nullptr) {
    const int indicator = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button);
    const int spacing = style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
    return {indicator + spacing + text.width(), text.height()};
  }
  // A push button draws its caption inside its frame; two pixels of air on either side keep
  // the letters off the edge.
  const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
  return {text.width() + 2 * frame + 4, text.height() + 2 * frame};
}

void CheckText(const QWidget& widget, std::vector<std::string>& faults) {
  const QSize needed = Needed(widget);
  if (needed.isEmpty()) return;
  if (needed.width() > widget.width() || needed.height() > widget.height()) {
    const QString text = qobject_cast<const QLabel*>(&widget) != nullptr
                             ? qobject_cast<const QLabel*>(&widget)->text()
                             : qobject_cast<const QAbstractButton*>(&widget)->text();
    faults.push_back(Name(widget) + " \"" + text.toStdString() + "\" needs " +
                     std::to_string(needed.width()) + "x" + std::to_string(needed.height()) +
                     ", has " + std::to_string(widget.width()) + "x" +
                     std::to_string(widget.height()));
  }
}

// The children of a container that the check looks at: widgets in it, not windows of their
// own, shown when the root is.
std::vector<const QWidget*> ShownChildren(const QWidget& parent, const QWidget& root) {
  std::vector<const QWidget*> children;
  for (const QObject* object : parent.children()) {
    const auto* child = qobject_cast<const QWidget*>(object);
    if (child == nullptr || child->isWindow() || !child->isVisibleTo(&root)) continue;
    children.push_back(child);
  }
  return children;
}

// The places in its parent where a widget shows something. A see-through plain widget that
// only groups controls shows nothing of its own: its controls' places count.
void Occupied(const QWidget& widget, const QWidget& root, QPoint offset,
              std::vector<QRect>& places) {
  const bool gruppe = std::string(QtClass(widget)) == "QWidget" && !IsOpaque(widget);
  if (!gruppe) {
    places.push_back(widget.geometry().translated(offset));
    return;
  }
  for (const QObject* object : widget.children()) {
    const auto* child = qobject_cast<const QWidget*>(object);
    if (child == nullptr || child->isWindow() || !child->isVisibleTo(&root)) continue;
    Occupied(*child, root, offset + widget.pos(), places);
  }
}

bool Intersect(const std::vector<QRect>& a, const std::vector<QRect>& b) {
  for (const QRect& pa : a) {
    for (const QRect& pb : b) {
      if (pa.intersects(pb)) return true;
    }
  }
  return false;
}

bool Overlap(const QWidget& a, const QWidget& b, const QWidget& root) {
  std::vector<QRect> places_a;
  std::vector<QRect> places_b;
  Occupied(a, root, QPoint(), places_a);
  Occupied(b, root, QPoint(), places_b);
  return Intersect(places_a, places_b);
}

// The first widget in `widget` or below it that must stay within reach and lies under one of
// `places` (in the coordinates of `widget`'s parent); none: null.
const QWidget* UncoveredUnder(const QWidget& widget, const QWidget& root, const LayoutRules& rules,
                              const std::vector<QRect>& places, QPoint offset = QPoint()) {
  if (rules.uncovered.count(widget.objectName().toStdString()) > 0 &&
      Intersect({widget.geometry().translated(offset)}, places)) {
    return &widget;
  }
  for (const QObject* object : widget.children()) {
    const auto* child = qobject_cast<const QWidget*>(object);
    if (child == nullptr || child->isWindow() || !child->isVisibleTo(&root)) continue;
    if (const QWidget* found = UncoveredUnder(*child, root, rules, places, offset + widget.pos())) {
      return found;
    }
  }
  return nullptr;
}

void CheckContainer(const QWidget& parent, const QWidget& root, const LayoutRules& rules,
                    std::vector<std::string>& faults) {
  // Children lie in stacking order: a later one lies above an earlier one.
  const std::vector<const QWidget*> children = ShownChildren(parent, root);
  for (size_t i = 0; i < children.size(); ++i) {
    const QWidget& child = *children[i];
    // A control put wholly out of the parent's area is out of sight on purpose (the forms hid
    // controls so); one that reaches partly outside is cut.
    if (!parent.rect().contains(child.geometry()) && parent.rect().intersects(child.geometry())) {
      faults.push_back(Name(child) + " at " + Size(child.geometry()) + " reaches outside " +
                       Name(parent) + " of " + Size(parent.rect()));
    }
    for (size_t j = i + 1; j < children.size(); ++j) {
      const QWidget& upper = *children[j];
      if (!Overlap(child, upper, root)) continue;
      const bool covers = rules.covering.count(upper.objectName().toStdString()) > 0;
      if (covers && IsOpaque(upper)) {
        std::vector<QRect> places;
        Occupied(upper, root, QPoint(), places);
        const QWidget* erreichbar = UncoveredUnder(child, root, rules, places);
        if (erreichbar == nullptr) continue;
        faults.push_back(Name(upper) + " at " + Size(upper.geometry()) + " covers " +
                         Name(*erreichbar) + ", which must stay within reach, in " + Name(parent));
        continue;
      }
      faults.push_back(Name(upper) + " at " + Size(upper.geometry()) +
                       (covers ? " covers, but lets through, " : " overlaps ") + Name(child) +
                       " at " + Size(child.geometry()) + " in " + Name(parent));
    }
    CheckText(child, faults);
    if (IsContainer(child)) CheckContainer(child, root, rules, faults);
  }
}

}  // namespace

std::vector<std::string> LayoutFaults(const QWidget& root, const LayoutRules& rules) {
  std::vector<std::string> faults;
  CheckText(root, faults);
  if (IsContainer(root)) CheckContainer(root, root, rules, faults);
  return faults;
}

}  // namespace platform::ui::testing
