/*
 * Tests the label and device-sheet export: the label selection and file-name rules as plain
 * function results, then real PDF output, read back word by word through pdftotext and checked in
 * millimetres. The fixture prints an A4 page with zero margins, so PDF coordinates equal label
 * coordinates. Liste builds the input rows and Woerter plus Anzahl turn the PDF into positions
 * that can be counted. Each PDF test uses its own temporary folder.
 */
#include "orvomaster/exports/label_layout.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtGui/QImage>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrinter>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/fs/testing/temp_folder.h"

namespace orvo {
namespace {

// The table pins down matching: entries are separated by ";" and must match whole, a leading "**"
// on either side is ignored, and an entry without a trailing ";" never matches. An empty entry, as
// in "7;;", matches an empty cell.
TEST(AufkleberAuswahlTest, WholeEntriesWithoutMarks) {
  struct Fall {
    const char* auswahl;
    const char* zelle;
    bool drin;
  } faelle[] = {
      {"12;3;", "12", true}, {"12;3;", "**12", true}, {"**12;3;", "12", true},
      {"12;3;", "2", false}, {"12;3;", "1", false},   {"", "12", false},
      {"12", "12", false},   {"7;;", "", true},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(InAuswahl(f.auswahl, f.zelle), f.drin) << f.auswahl << " / " << f.zelle;
  }
}

// "/" and tab in the suffix become "_", a trailing slash on the folder is not doubled, and ".txt"
// is appended. The name after "/d/" is capped at 255 bytes.
TEST(GeraeteDateiPfadTest, UnsafeCharactersAndLength) {
  EXPECT_EQ(GeraeteDateiPfad("/d/Kunden", "IP", "_Halle 3/Süd_K\tx"),
            "/d/Kunden/IP_Halle 3_Süd_K_x.txt");
  EXPECT_EQ(GeraeteDateiPfad("/d/", "Hardware", ""), "/d/Hardware.txt");
  const std::string lang = GeraeteDateiPfad("/d", "IP", "_" + std::string(300, 'a'));
  EXPECT_EQ(lang.size(), 3u + 255u);
  // A cut never splits a character: "ü" takes two bytes.
  std::string umlaute;
  for (int i = 0; i < 200; ++i) umlaute += "ü";
  const std::string name = GeraeteDateiPfad("/d", "IP", umlaute).substr(3);
  EXPECT_LE(name.size(), 255u);
  // A round trip through QString only reproduces the bytes when the cut left valid UTF-8.
  EXPECT_EQ(QString::fromStdString(name).toStdString(), name);
  EXPECT_EQ(name.substr(name.size() - 4), ".txt");
  // After the cut the name still ends in a whole "ü" followed by ".txt", so the extension survives
  // the truncation.
  EXPECT_EQ(name.substr(name.size() - 6, 2), "ü");
}

// The label list: row 0 holds the captions; collector n is "K<n>" with number n.
std::vector<AufkleberZeile> Liste(int anzahl, int dhcp = 0) {
  // The column order of each data row is the one the label and device-sheet code reads. Collector
  // `dhcp` gets "dhcp" in place of its IP address.
  std::vector<AufkleberZeile> zeilen{{"iernr", "IERname", "ModemNr"}};
  for (int n = 1; n <= anzahl; ++n) {
    const std::string s = std::to_string(n);
    zeilen.push_back({s, "K" + s, n == dhcp ? "dhcp" : "10.0.0." + s, "255.255.255.0", "10.0.0.254",
                      "300" + s, "00:11:22:33:44:" + s, "V2.73b", "8 Eing", "x"});
  }
  return zeilen;
}

// One word from the pdftotext output, with its 1-based page number.
struct Wort {
  std::string text;
  double x, y;  // mm from the page's top-left corner
  int seite;
};

// pdftotext -bbox read back: every word with its position in mm.
std::vector<Wort> Woerter(const std::string& pdf, const std::string& html) {
  // pdftotext -bbox writes an HTML file with a <page> element per page and a <word> element with
  // its box per word.
  QProcess p;
  p.start("pdftotext", {"-bbox", QString::fromStdString(pdf), QString::fromStdString(html)});
  EXPECT_TRUE(p.waitForFinished(60000));
  QFile f(QString::fromStdString(html));
  f.open(QIODevice::ReadOnly);
  const QString text = QString::fromUtf8(f.readAll());
  std::vector<Wort> woerter;
  int seite = 0;
  // The alternation matches either a page start, which advances the page counter, or a word with
  // its top-left corner.
  static const QRegularExpression re(
      "<page|<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
  for (auto it = re.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    if (m.captured(0) == "<page") {
      ++seite;
      continue;
    }
    // PDF coordinates are in points, and 1 pt is 25.4/72 mm.
    const double mm = 25.4 / 72;
    woerter.push_back({m.captured(3).toStdString(), m.captured(1).toDouble() * mm,
                       m.captured(2).toDouble() * mm, seite});
  }
  return woerter;
}

int Anzahl(const std::vector<Wort>& woerter, const std::string& text, double x, double y,
           int seite = 1) {
  int n = 0;
  for (const Wort& w : woerter) {
    n += w.text == text && std::fabs(w.x - x) < 0.5 && std::fabs(w.y - y) < 0.5 && w.seite == seite;
  }
  return n;
}

// Prints on a full-page A4 PDF printer with zero margins, so page and printable area agree.
class AufkleberPdfTest : public ::testing::Test {
 protected:
  std::vector<Wort> Drucken(const std::vector<AufkleberZeile>& zeilen, const std::string& auswahl) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf_));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    text_.clear();
    zusatz_.clear();
    // An empty result means the print succeeded. text_ and zusatz_ are cleared first because the
    // call fills them.
    EXPECT_EQ(AufkleberDrucken(printer, zeilen, auswahl, text_, zusatz_), "");
    return Woerter(pdf_, folder_ / "bbox.html");
  }

  platform::fs::TempFolder folder_;
  const std::string pdf_ = folder_ / "aufkleber.pdf";
  std::string text_, zusatz_;
};

// Five selected collectors (one unselected between) give ten labels: eight in the first row at
// 2, 28, ..., 184 mm, two in the second at 20 mm; the three lines 6.7, 8.7 and 10.7 mm below a
// label's top, values 7.5 mm in; a DHCP collector's lines 8.7, 10.7, 12.7 mm, values 5.5 in.
TEST_F(AufkleberPdfTest, PositionsInMillimetres) {
  // Collector 6 is the DHCP one and 5 is not selected. The star on "*4" still selects 4, as the
  // expected labels show.
  const std::vector<Wort> w = Drucken(Liste(7, 6), "1;2;3;*4;6;");
  // Each collector gives two neighbouring labels, so label c belongs to collector c/2+1. Labels
  // are 26 mm apart: 2, 28, ... 184.
  for (int c = 0; c < 8; ++c) {
    const double links = 2 + 26 * c;
    const std::string n = std::to_string(c / 2 + 1);
    EXPECT_EQ(Anzahl(w, "K" + n, links, 2), 1) << c;
    EXPECT_EQ(Anzahl(w, "IP", links, 2 + 6.7), 1) << c;
    EXPECT_EQ(Anzahl(w, "10.0.0." + n, links + 7.5, 2 + 6.7), 1) << c;
    EXPECT_EQ(Anzahl(w, "Subnet", links, 2 + 8.7), 1) << c;
    EXPECT_EQ(Anzahl(w, "Gateway", links, 2 + 10.7), 1) << c;
    EXPECT_EQ(Anzahl(w, "10.0.0.254", links + 7.5, 2 + 10.7), 1) << c;
  }
  // The second label row starts 18 mm lower, at 20 mm, and holds only K6's two labels.
  for (int c = 0; c < 2; ++c) {
    const double links = 2 + 26 * c;
    EXPECT_EQ(Anzahl(w, "K6", links, 20), 1) << c;
    EXPECT_EQ(Anzahl(w, "IP", links, 20 + 8.7), 1) << c;
    EXPECT_EQ(Anzahl(w, "DHCP", links + 5.5, 20 + 8.7), 1) << c;
    EXPECT_EQ(Anzahl(w, "Port", links, 20 + 10.7), 1) << c;
    EXPECT_EQ(Anzahl(w, "3006", links + 5.5, 20 + 10.7), 1) << c;
    EXPECT_EQ(Anzahl(w, "MAC", links, 20 + 12.7), 1) << c;
  }
  int namen = 0;
  // Exactly ten "K<n>" captions means K5 and K7 were printed nowhere.
  for (const Wort& x : w) namen += x.text.size() == 2 && x.text[0] == 'K';
  EXPECT_EQ(namen, 10);
  EXPECT_EQ(zusatz_, "_K1_K2_K3_K4_K6");

  QProcess fonts;
  fonts.start("pdffonts", {QString::fromStdString(pdf_)});
  fonts.waitForFinished(30000);
  // pdffonts lists the fonts in the PDF; the labels must use LiberationSans.
  EXPECT_TRUE(fonts.readAllStandardOutput().contains("LiberationSans"));
}

// 64 collectors fill a page (16 rows); the 65th to 68th start the second at the top.
TEST_F(AufkleberPdfTest, SixtyEightCollectorsMakeTwoPages) {
  std::string alle;
  for (int n = 1; n <= 68; ++n) alle += std::to_string(n) + ";";
  const std::vector<Wort> w = Drucken(Liste(68), alle);
  // Four collectors (eight labels) per row and 16 rows make 64 per page. K64 is the last label of
  // row 15, at 2 + 18 × 15 = 272 mm.
  EXPECT_EQ(Anzahl(w, "K64", 184, 2 + 18 * 15), 1);
  EXPECT_EQ(Anzahl(w, "K65", 2, 2, 2), 1);
  EXPECT_EQ(Anzahl(w, "K68", 184, 2, 2), 1);
  int seiten = 0;
  for (const Wort& x : w) seiten = std::max(seiten, x.seite);
  EXPECT_EQ(seiten, 2);
}

// The device sheet: the header variants and one block per collector.
TEST(GeraeteTextTest, HeaderAndBlock) {
  // With false the argument becomes its own line. With true it is appended to the first line.
  EXPECT_EQ(GeraeteKopf("TCN 1/4 ", false), "Kesk Hutschiene V2\r\nTCN 1/4 \r\nV2.73b\r\n\r\n\r\n");
  EXPECT_EQ(GeraeteKopf(" ", true), "Kesk Hutschiene V2  \r\nV2.73b\r\n\r\n\r\n");
  QImage bild(100, 100, QImage::Format_RGB32);
  QPainter painter(&bild);
  std::string text, zusatz;
  // Only collector 2 is selected, so one block is written after the 81-dash separator and "_K2" is
  // added to zusatz.
  AufkleberZeichnen(painter, 0, Liste(2), "2;", text, zusatz, nullptr);
  EXPECT_EQ(text,
            std::string(81, '-') +
                "\r\nKeskV2.73b\r\n8 Eing\r\nK2\r\nIP 10.0.0.2\r\nSubNet 255.255.255.0\r\n"
                "Gateway 10.0.0.254\r\nMAC_Adr 00:11:22:33:44:2\r\nPort 3002\r\n\r\n\r\n\r\n");
  EXPECT_EQ(zusatz, "_K2");
}

}  // namespace
}  // namespace orvo
