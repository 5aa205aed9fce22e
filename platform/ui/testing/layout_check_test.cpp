/*
 * Tests LayoutFaults on a small form that is built in memory and never shown. A sound form must
 * give no fault, each way of spoiling it must give a fault line that starts with the expected
 * text, and a covering panel is judged by its opacity, its stacking and the uncovered set.
 * Formular builds the form; LayoutCheckTest mixes it into a gtest fixture, while the table test
 * builds a fresh Formular for each case. Lines that end in font-dependent pixel sizes are compared
 * by their beginning only.
 */
#include "platform/ui/testing/layout_check.h"

#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <functional>
#include <string>
#include <vector>

namespace platform::ui::testing {
namespace {

// Ends every fault with a newline, so an expectation of "" means no faults, and a failure prints
// every line.
std::string Joined(const std::vector<std::string>& faults) {
  std::string text;
  for (const std::string& fault : faults) text += fault + "\n";
  return text;
}

// A form of two frames side by side, each with a control, never shown on a screen.
struct Formular {
  // The frames split the 400x300 form at x=200, so they touch without overlapping. Each control
  // sits at 10,20 inside its 200-wide frame: the label ends at x=190 and the button spans y
  // 20..46.
  Formular() {
    form_.resize(400, 300);
    links_ = Frame("links", 0, 0, 200, 300);
    rechts_ = Frame("rechts", 200, 0, 200, 300);
    label_ = new QLabel("Max Datensätze : ", links_);
    label_->setObjectName("label");
    label_->setGeometry(10, 20, 180, 20);
    taste_ = new QPushButton("Master &beenden", rechts_);
    taste_->setObjectName("taste");
    taste_->setGeometry(10, 20, 180, 26);
  }

  // The frame is a child of form_ and is deleted with it. A later child is stacked above its
  // earlier siblings, which the covering cases rely on.
  QGroupBox* Frame(const char* name, int x, int y, int w, int h) {
    auto* frame = new QGroupBox(&form_);
    frame->setObjectName(name);
    frame->setGeometry(x, y, w, h);
    return frame;
  }

  // Owns every widget below; the pointers are not owners. It has no object name, which is why
  // faults about it show "?".
  QWidget form_;
  QGroupBox* links_;
  QGroupBox* rechts_;
  QLabel* label_;
  QPushButton* taste_;
  // Empty unless a case fills it, so the default checks see no covering or uncovered widgets.
  LayoutRules regeln_;
};

class LayoutCheckTest : public ::testing::Test, public Formular {};

TEST_F(LayoutCheckTest, ASoundFormHasNoFaults) {
  // The inner parts of a combo box are its own; a hidden control is not looked at.
  auto* combo = new QComboBox(links_);
  // At y 50..74 the combo box is clear of the label's 20..40, so only its own inner parts could
  // fault, and those are not looked into.
  combo->setGeometry(10, 50, 180, 24);
  auto* versteckt = new QLabel("ein langer Text, der nirgends Platz hätte", links_);
  // Twenty pixels could never hold this text, so a fault here would mean that a hidden widget was
  // checked.
  versteckt->setGeometry(10, 80, 20, 20);
  versteckt->hide();
  // A long text broken into lines that the label holds.
  auto* umbrochen = new QLabel("Lese 65535 von 65535  31.12.2026 23:45:00", links_);
  umbrochen->setWordWrap(true);
  // At 120 pixels the text breaks into lines, and all of them must fit in the 60 pixels of height.
  umbrochen->setGeometry(10, 110, 120, 60);
  // A see-through group of buttons over the right frame's free part takes up only its buttons.
  auto* gruppe = new QWidget(rechts_);
  // The group covers all of rechts, taste included, but as a see-through plain widget it counts
  // only where its button lies (10,100 to 110,126), which is clear of taste's 20..46.
  gruppe->setGeometry(0, 0, 200, 300);
  (new QPushButton("Zurück", gruppe))->setGeometry(10, 100, 100, 26);
  EXPECT_EQ(Joined(LayoutFaults(form_)), "");
}

// Each kind of fault, with the form otherwise sound.
TEST_F(LayoutCheckTest, EachFaultIsNamed) {
  // The case's name, the step that spoils a fresh form, and the beginning of the first fault
  // expected.
  struct Fall {
    const char* name;
    std::function<void(Formular&)> verderben;
    const char* meldung;
  };
  const std::vector<Fall> faelle = {
      {"label too narrow", [](Formular& t) { t.label_->resize(60, 20); },
       "label (QLabel) \"Max Datensätze : \" needs "},
      {"label too low", [](Formular& t) { t.label_->resize(180, 6); },
       "label (QLabel) \"Max Datensätze : \" needs "},
      {"wrapped lines below the label",
       [](Formular& t) {
         // At 180 pixels this text wraps into more lines than the label's 20 pixels of height can
         // hold.
         t.label_->setText("Starte Datenholen am : 13.12.2026 23:45:00   [in 86399 sec]");
         t.label_->setWordWrap(true);
       },
       "label (QLabel) \"Starte Datenholen am : 13.12.2026 23:45:00   [in 86399 sec]\" needs "},
      {"a control of a group over another control",
       [](Formular& t) {
         // The group's button at 10,30..110,56 crosses taste's 10,20..190,46. The fault names the
         // group, the upper sibling, and not its button.
         auto* gruppe = new QWidget(t.rechts_);
         gruppe->setObjectName("gruppe");
         gruppe->setGeometry(0, 0, 200, 300);
         (new QPushButton("Zurück", gruppe))->setGeometry(10, 30, 100, 26);
       },
       "gruppe (QWidget) at 0,0 200x300 overlaps taste (QPushButton)"},
      {"button text past its edges", [](Formular& t) { t.taste_->resize(50, 26); },
       "taste (QPushButton) \"Master &beenden\" needs "},
      {"check box text cut",
       [](Formular& t) {
         auto* box = new QCheckBox("Zählerstände eintragen", t.rechts_);
         box->setObjectName("box");
         // Sixty pixels leave too little room for the box and its text.
         box->setGeometry(10, 60, 60, 20);
       },
       "box (QCheckBox) \"Zählerstände eintragen\" needs "},
      {"control outside its frame", [](Formular& t) { t.taste_->move(100, 20); },
       "taste (QPushButton) at 100,20 180x26 reaches outside rechts (QGroupBox)"},
      {"frame outside the form", [](Formular& t) { t.rechts_->resize(200, 320); },
       "rechts (QGroupBox) at 200,0 200x320 reaches outside ? (QWidget)"},
      {"siblings overlap", [](Formular& t) { t.rechts_->move(150, 0); },
       "rechts (QGroupBox) at 150,0 200x300 overlaps links (QGroupBox)"},
      {"a covering panel that lets through",
       [](Formular& t) {
         t.Frame("deckel", 0, 100, 400, 200);
         t.regeln_.covering.insert("deckel");
       },
       "deckel (QGroupBox) at 0,100 400x200 covers, but lets through, links (QGroupBox)"},
      {"overlap that is not declared",
       [](Formular& t) { t.Frame("deckel", 0, 100, 400, 200)->setAutoFillBackground(true); },
       "deckel (QGroupBox) at 0,100 400x200 overlaps links (QGroupBox)"},
  };
  // A fresh Formular per case keeps one spoiling from leaking into the next case.
  for (const Fall& fall : faelle) {
    Formular t;
    fall.verderben(t);
    const std::vector<std::string> faults = LayoutFaults(t.form_, t.regeln_);
    // ASSERT ends the test here, so faults[0] below is never read from an empty vector.
    ASSERT_FALSE(faults.empty()) << fall.name;
    // rfind with position 0 matches only at the start, so the comparison checks a prefix and
    // ignores the sizes that follow.
    EXPECT_EQ(faults[0].rfind(fall.meldung, 0), 0u) << fall.name << ": " << Joined(faults);
  }
}

TEST_F(LayoutCheckTest, AnOpaqueCoveringPanelMayLieOverItsSiblings) {
  // Made last, deckel lies above both frames over y 100..300.
  QGroupBox* deckel = Frame("deckel", 0, 100, 400, 200);
  // Opaque and declared as covering, it may overlap both frames without a fault.
  deckel->setAutoFillBackground(true);
  regeln_.covering.insert("deckel");
  EXPECT_EQ(Joined(LayoutFaults(form_, regeln_)), "");
  // A control that must stay within reach may not be covered, even inside another frame.
  regeln_.uncovered.insert("taste");
  // In rechts, 10,120 is 210,120 on the form, inside deckel's 0,100..400,300. The fault is placed
  // in the form, where deckel and the frame are siblings.
  taste_->move(10, 120);
  EXPECT_EQ(Joined(LayoutFaults(form_, regeln_)),
            "deckel (QGroupBox) at 0,100 400x200 covers taste (QPushButton), which must stay "
            "within reach, in ? (QWidget)\n");
  // Back at y 20..46, taste lies above deckel's top at 100.
  taste_->move(10, 20);
  EXPECT_EQ(Joined(LayoutFaults(form_, regeln_)), "");
  regeln_.uncovered.clear();
  // Stacked below the frames it does not cover them: they overlap it.
  deckel->lower();
  EXPECT_FALSE(LayoutFaults(form_, regeln_).empty());
}

}  // namespace
}  // namespace platform::ui::testing
