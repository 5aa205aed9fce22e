/*
 * Tests the printer combo with a fake printer source and with Qt's real printers. The fixture
 * installs three printers with "Etiketten" as default and routes message boxes into boxes_,
 * answering each with OK. TearDown empties the source and the answerer so that later tests see Qt
 * and real boxes again. The first two tests cover selection, error boxes and filling after faults.
 * The last test runs without the fixture, so the source is the system's.
 */
#include "orvomaster/foundation/printer_combo.h"

#include <gtest/gtest.h>

#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QComboBox>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/message_box.h"

namespace orvo {
namespace {

// Three installed printers, "Etiketten" the default; message boxes recorded.
class PrinterComboTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order given is the order of the combo items: Büro 0, Etiketten 1, PDF 2.
    SetPrinterSource({[] {
                        return std::vector<std::string>{"Büro", "Etiketten", "PDF"};
                      },
                      [] { return std::string("Etiketten"); }});
    platform::ui::SetMsgBoxAnswerer([this](const std::string& prompt, int, const std::string&) {
      boxes_.push_back(prompt);
      return platform::ui::vbOK;
    });
  }
  void TearDown() override {
    SetPrinterSource({});
    platform::ui::SetMsgBoxAnswerer(nullptr);
  }

  QComboBox combo_;
  std::vector<std::string> boxes_;
};

TEST_F(PrinterComboTest, SelectsTheWantedPrinterElseTheDefault) {
  DruckerInComboLaden(combo_, "PDF");
  ASSERT_EQ(combo_.count(), 3);
  EXPECT_EQ(combo_.itemText(0).toStdString(), "Büro");
  // Index 2 is "PDF", the wanted printer, even though "Etiketten" is the default.
  EXPECT_EQ(combo_.currentIndex(), 2);

  // A wanted printer that is not installed, or an empty wish, falls back to the default
  // "Etiketten" at index 1. Each pass uses a fresh combo, because DruckerInComboLaden appends
  // items.
  for (const char* wanted : {"Fehlt", ""}) {
    QComboBox combo;
    DruckerInComboLaden(combo, wanted);
    EXPECT_EQ(combo.currentIndex(), 1) << wanted;
  }
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(PrinterComboTest, ErrorsAreShownAndTheFillingGoesOn) {
  SetPrinterSource({[] {
                      return std::vector<std::string>{"Büro", "PDF"};
                    },
                    []() -> std::string { throw std::runtime_error("kein Spooler"); }});
  DruckerInComboLaden(combo_, "");
  EXPECT_EQ(combo_.count(), 2);
  // Both reads of the default fail, so both printers count as the default and the last one, index
  // 1, is selected.
  EXPECT_EQ(combo_.currentIndex(), 1);  // each printer counted as the default
  // One box per failed default read, two printers giving two boxes.
  EXPECT_EQ(boxes_, (std::vector<std::string>{"Fehler beim Drucker Laden : kein Spooler",
                                              "Fehler beim Drucker Laden : kein Spooler"}));

  QComboBox empty;
  // An empty default function would mean Qt's default, but it is never reached because the list
  // read fails first.
  SetPrinterSource({[]() -> std::vector<std::string> { throw std::runtime_error("weg"); }, {}});
  DruckerInComboLaden(empty, "PDF");
  EXPECT_EQ(empty.count(), 0);
  // The failed list read adds one more box and leaves the combo empty.
  EXPECT_EQ(boxes_.back(), "Fehler beim Drucker Laden : weg");
}

// Without a source set, the list is the system's printers as Qt sees them, in that order,
// with the system's default chosen (none chosen when the machine has no printer).
TEST(QtPrinterListTest, FillsFromTheSystemsPrinters) {
  QComboBox combo;
  DruckerInComboLaden(combo, "");
  const QStringList system = QPrinterInfo::availablePrinterNames();
  ASSERT_EQ(combo.count(), system.size());
  for (int i = 0; i < system.size(); ++i) EXPECT_EQ(combo.itemText(i), system[i]) << i;
  // indexOf gives -1 when there is no default printer, matching the unselected combo.
  EXPECT_EQ(combo.currentIndex(), system.indexOf(QPrinterInfo::defaultPrinterName()));
}

}  // namespace
}  // namespace orvo
