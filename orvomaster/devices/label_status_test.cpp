/*
 * Checks that a status label's colour belongs to the message it was set with, both through
 * ShownBackColor and through the pixels of the painted label.
 */
#include "orvomaster/devices/label_status.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtWidgets/QLabel>
#include <functional>
#include <string>
#include <vector>

namespace orvo {
namespace {

// The writes a status label gets, in order, and the colour it shows after them.
struct Folge {
  const char* name;
  std::function<void(QLabel&)> schreiben;
  // The colour expected afterwards; -1 for the label's own background.
  int32_t farbe;
};

TEST(LabelStatusTest, TheColourFollowsTheLastMessage) {
  const std::vector<Folge> folgen = {
      {"colour after its message",
       [](QLabel& l) {
         LabelStatus s(&l);
         s.SetCaption("Keine Verbindung!");
         s.SetBackColor(kLabelRot);
       },
       kLabelRot},
      {"a later message through another writer",
       [](QLabel& l) {
         // These are three separate temporaries, but the colour lives on the label, so the third
         // writer's caption still clears it.
         LabelStatus(&l).SetCaption("Keine Verbindung!");
         LabelStatus(&l).SetBackColor(kLabelRot);
         LabelStatus(&l).SetCaption("Verbunden mit S0001");
       },
       -1},
      {"a later message written straight into the label",
       [](QLabel& l) {
         LabelStatus s(&l);
         s.SetCaption("Keine Verbindung!");
         s.SetBackColor(kLabelRot);
         // Writing the label directly bypasses LabelStatus. The colour still counts as gone
         // because the shown text no longer matches its message.
         l.setText(" Bereit");
       },
       -1},
      {"a new colour for a new message",
       [](QLabel& l) {
         LabelStatus s(&l);
         s.SetCaption("Keine Verbindung!");
         s.SetBackColor(kLabelRot);
         s.SetCaption("Verbunden mit 12[127.0.0.1]");
         s.SetBackColor(kLabelGruen);
       },
       kLabelGruen},
      {"the coloured message written again later without a colour",
       [](QLabel& l) {
         LabelStatus s(&l);
         s.SetCaption("Keine Verbindung!");
         s.SetBackColor(kLabelRot);
         s.SetCaption("Verbunden mit S0001");
         // The coloured message returns, but its colour was forgotten at the caption in between
         // and does not come back.
         s.SetCaption("Keine Verbindung!");
       },
       -1},
      {"no colour ever", [](QLabel& l) { LabelStatus(&l).SetCaption("Bereit"); }, -1},
  };
  for (const Folge& folge : folgen) {
    QLabel label;
    label.resize(200, 20);
    folge.schreiben(label);
    EXPECT_EQ(LabelStatus::ShownBackColor(label), folge.farbe) << folge.name;
    // What the operator sees: the corner of the label in the colour, or not.
    const QImage bild = label.grab().toImage();
    EXPECT_EQ(bild.pixelColor(2, 2) == QColor(255, 0, 0), folge.farbe == kLabelRot) << folge.name;
    EXPECT_EQ(bild.pixelColor(2, 2) == QColor(0, 255, 0), folge.farbe == kLabelGruen) << folge.name;
  }
}

}  // namespace
}  // namespace orvo
