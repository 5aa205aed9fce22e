/*
 * Checks the layout of the "Betriebsstunden Config" panel, how its 64 boxes set the two port
 * bytes, and which texts the byte fields accept. The panel sits in a shown 900 x 700 window, so
 * visibility and geometry are those of a real window. TolvCfg_Click shows or hides the panel, and
 * Zurück hides it.
 */
#include "orvomaster/acquisition/operating_hours_panel.h"

#include <gtest/gtest.h>

#include <QtGui/QValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <string>
#include <vector>

#include "orvomaster/database/forms/form_support.h"
#include "platform/ui/testing/snapshot.h"

namespace orvo {
namespace {

// The panel in a window of 900 x 700 pixels, as the main window holds it.
class OperatingHoursPanelTest : public ::testing::Test {
 protected:
  OperatingHoursPanelTest() {
    window_.resize(900, 700);
    window_.show();
  }

  int32_t zeile_ = 1;
  PlainStatusLabel label_;
  QWidget window_;
  Frame23* panel_ = new Frame23(&window_, zeile_, label_);
};

std::string Text(const QLineEdit* field) { return field->text().toStdString(); }

TEST_F(OperatingHoursPanelTest, TheMenuShowsEightGroupsOfEightBoxesAndHidesThemAgain) {
  EXPECT_FALSE(panel_->isVisible());
  panel_->TolvCfg_Click();
  ASSERT_TRUE(panel_->isVisible());
  EXPECT_EQ(panel_->title().toStdString(), "Betriebsstunden Config");
  // The panel fills the window's width below a band of Px(4400) and stops Px(400) above the bottom
  // of the 700-pixel window.
  EXPECT_EQ(panel_->geometry(), QRect(0, Px(4400), panel_->width(), 700 - Px(4400) - Px(400)));
  EXPECT_FALSE(panel_->Label2[11]->isVisible());
  EXPECT_FALSE(panel_->Text7[2]->isVisible());
  EXPECT_FALSE(panel_->cmdReadBtrhEingaenge->isVisible());
  // Each group g holds boxes 8g to 8g + 7, labelled with their 1-based input numbers and stacked
  // downward.
  for (int g = 0; g < 8; ++g) {
    QGroupBox* group = panel_->findChild<QGroupBox*>(QString("Frame24(%1)").arg(g));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), QString("Port %1").arg(g + 1));
    int previous_top = -1;
    for (int k = g * 8; k < g * 8 + 8; ++k) {
      QCheckBox* box = panel_->findChild<QCheckBox*>(QString("Check4(%1)").arg(k));
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->parentWidget(), group) << k;
      EXPECT_EQ(box->text(), QString::number(k + 1));
      EXPECT_GT(box->y(), previous_top) << k;
      previous_top = box->y();
    }
  }
  for (const char* name : {"Text26(0)", "Text26(1)", "cmdSendBtrhEing", "cmdBtrhZurueck"})
    EXPECT_NE(panel_->findChild<QWidget*>(name), nullptr) << name;
  EXPECT_EQ(panel_->cmdBtrhZurueck->text().toStdString(), "&Zurück");
  panel_->Check4[2]->setChecked(true);
  panel_->Check4[9]->setChecked(true);
  // Boxes 3 and 10 are ticked so the snapshot shows one set bit in each of the first two groups.
  EXPECT_FALSE(platform::ui::testing::SaveSnapshot(*panel_, "betriebsstunden_config").empty());

  panel_->TolvCfg_Click();
  EXPECT_FALSE(panel_->isVisible());
  panel_->TolvCfg_Click();
  panel_->cmdBtrhZurueck->click();
  EXPECT_FALSE(panel_->isVisible());
}

TEST_F(OperatingHoursPanelTest, BoxesOneToSixteenSetTheBitsOfTheTwoBytes) {
  struct Step {
    int box;  // 1 to 64
    Qt::CheckState state;
    std::string port1, port2;
  };
  // Boxes 1 to 8 set bits 0 to 7 of byte 1, and boxes 9 to 16 do the same for byte 2. Box 3 gives
  // 4, box 10 gives 2, box 8 gives 128, and box 16 with box 10 gives 128 + 2 = 130. Boxes 17 and
  // 64 change neither byte, and a greyed box clears its bit.
  const std::vector<Step> steps = {
      {3, Qt::Checked, "4", "0"},      {10, Qt::Checked, "4", "2"},
      {3, Qt::Unchecked, "0", "2"},    {17, Qt::Checked, "0", "2"},
      {64, Qt::Checked, "0", "2"},     {8, Qt::Checked, "128", "2"},
      {16, Qt::Checked, "128", "130"}, {8, Qt::PartiallyChecked, "0", "130"},
  };
  for (const Step& step : steps) {
    panel_->Check4[step.box - 1]->setCheckState(step.state);
    EXPECT_EQ(Text(panel_->Text26[0]), step.port1) << "box " << step.box;
    EXPECT_EQ(Text(panel_->Text26[1]), step.port2) << "box " << step.box;
  }
  // The boxes also keep BtrhPort1 and BtrhPort2 in step with the fields.
  EXPECT_EQ(panel_->BtrhPort1, 0);
  EXPECT_EQ(panel_->BtrhPort2, 130);
  // Einstellung reports each box as 0, 1 or 2 whatever its effect on the bytes: greyed box 8 is 2,
  // and box 17, outside the bytes, is 1.
  const BtrhEinstellung einstellung = panel_->Einstellung();
  EXPECT_EQ(einstellung.eingaenge[7], 2);  // greyed
  EXPECT_EQ(einstellung.eingaenge[9], 1);
  EXPECT_EQ(einstellung.eingaenge[16], 1);
  EXPECT_EQ(einstellung.eingaenge[2], 0);
  EXPECT_EQ(einstellung.portTexte[1], "130");
}

TEST_F(OperatingHoursPanelTest, TheByteFieldsTakeWholeNumbersFrom0To255Only) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"0", true},    {"7", true},     {"200", true},  {"255", true},  {"256", false},
      {"300", false}, {"1000", false}, {"-1", false},  {"007", false}, {"", false},
      {" 5", false},  {"5 ", false},   {"1,5", false}, {"+5", false},  {"2a", false}};
  // The check made before sending and the field's validator must give the same answer for each
  // text.
  for (const auto& [text, byte] : cases) {
    EXPECT_EQ(IsPortByteText(text), byte) << '"' << text << '"';
    QString typed = QString::fromStdString(text);
    int position = 0;
    EXPECT_EQ(panel_->Text26[0]->validator()->validate(typed, position) == QValidator::Acceptable,
              byte)
        << '"' << text << '"';
  }
}

}  // namespace
}  // namespace orvo
