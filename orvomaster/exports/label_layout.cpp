/*
 * Draws device labels for the selected collector rows on a QPainter and collects the matching
 * device-sheet text and a file-name suffix. AufkleberZeichnen walks the rows from index 1 and
 * keeps those whose first cell InAuswahl finds in the selection. For each one it draws two labels
 * side by side on an eight-slot millimetre grid, starting new pages through a callback, and
 * appends the collector's GeraeteBlock and name. AufkleberDrucken runs this on a QPrinter with the
 * page's printable height. GeraeteDateiPfad turns the collected suffix into a file path.
 * Millimetres are converted to device points with a factor taken from the logical DPI.
 */
#include "orvomaster/exports/label_layout.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPageLayout>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrinter>

namespace orvo {

namespace {

constexpr double kSpaltenAbstand = 26;  // mm from one label's left edge to the next
constexpr double kZeilenAbstand = 18;   // mm from one label row's top to the next
constexpr double kRand = 2;             // mm of the first label from the area's corner
constexpr double kEtikettHoehe = 16;    // mm a label row takes, for the page break
// There are eight label slots per row, so each row holds four collectors.
constexpr int kSpalten = 8;

// A short row yields "", so missing cells print as blanks.
std::string Zelle(const AufkleberZeile& z, size_t i) { return i < z.size() ? z[i] : ""; }

// Only ASCII letters change; UTF-8 bytes pass through unchanged.
std::string Gross(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The block of one collector in the device sheet.
std::string GeraeteBlock(const AufkleberZeile& z) {
  // The block is a line of 81 dashes, then cells 7, 8 and 1, then cells 2, 3, 4, 6 and 5 with
  // their captions, then three blank lines.
  std::string t = std::string(81, '-') + "\r\n";
  t += "Kesk" + Zelle(z, 7) + "\r\n";
  t += Zelle(z, 8) + "\r\n";
  t += Zelle(z, 1) + "\r\n";
  t += "IP " + Zelle(z, 2) + "\r\n";
  t += "SubNet " + Zelle(z, 3) + "\r\n";
  t += "Gateway " + Zelle(z, 4) + "\r\n";
  t += "MAC_Adr " + Zelle(z, 6) + "\r\n";
  t += "Port " + Zelle(z, 5) + "\r\n";
  return t + "\r\n\r\n\r\n";
}

// Draws `text` with its top at (x, y) mm.
void Schreiben(QPainter& p, double punkteJeMm, double x, double y, const std::string& text) {
  // drawText places text by its baseline, so the ascent is added to put the top of the text at y.
  // The metrics come from the device, so the ascent matches the printer's resolution.
  const QFontMetricsF metrik(p.font(), p.device());
  p.drawText(QPointF(x * punkteJeMm, y * punkteJeMm + metrik.ascent()),
             QString::fromStdString(text));
}

// One label with its top-left corner at (links, oben) mm.
void Etikett(QPainter& p, double punkteJeMm, double links, double oben, const AufkleberZeile& z) {
  QFont schrift("Liberation Sans");
  schrift.setPointSizeF(20);
  schrift.setBold(true);
  p.setFont(schrift);
  Schreiben(p, punkteJeMm, links, oben, Zelle(z, 1));
  schrift.setPointSizeF(5);
  schrift.setBold(false);
  p.setFont(schrift);
  struct Zeile {
    int n;
    const char* titel;
    std::string wert;
  };
  // "DHCP" anywhere in cell 2, in any case, selects rows 2 to 4 (IP, Port, MAC). Otherwise rows 1
  // to 3 (IP, Subnet, Gateway) are used, and their longer captions need the wider indent.
  const bool dhcp = Gross(Zelle(z, 2)).find("DHCP") != std::string::npos;
  const std::vector<Zeile> zeilen =
      dhcp
          ? std::vector<Zeile>{{2, "IP", "DHCP"}, {3, "Port", Zelle(z, 5)}, {4, "MAC", Zelle(z, 6)}}
          : std::vector<Zeile>{
                {1, "IP", Zelle(z, 2)}, {2, "Subnet", Zelle(z, 3)}, {3, "Gateway", Zelle(z, 4)}};
  const double einzug = dhcp ? 5.5 : 7.5;
  for (const Zeile& zeile : zeilen) {
    // For example, with oben at 2 and n at 1, the line's top is 2 + 4.7 + 2 = 8.7 mm.
    const double y = oben + 4.7 + 2 * zeile.n;
    Schreiben(p, punkteJeMm, links, y, zeile.titel);
    Schreiben(p, punkteJeMm, links + einzug, y, zeile.wert);
  }
}

}  // namespace

std::string OhneMarken(const std::string& text) {
  // "**abc" gives "abc"; an empty string or one made only of "*" gives "".
  const size_t start = text.find_first_not_of('*');
  return start == std::string::npos ? "" : text.substr(start);
}

bool InAuswahl(const std::string& auswahl, const std::string& ersteSpalte) {
  const std::string gesucht = OhneMarken(ersteSpalte);
  size_t pos = 0;
  // Only entries ended by ";" are compared. For example "a;*b;" contains "**b", since both sides
  // lose their marks.
  while (pos < auswahl.size()) {
    const size_t ende = auswahl.find(';', pos);
    if (ende == std::string::npos) break;
    if (OhneMarken(auswahl.substr(pos, ende - pos)) == gesucht) return true;
    pos = ende + 1;
  }
  return false;
}

std::string GeraeteKopf(const std::string& prozessor, bool druck) {
  if (druck) return "Kesk Hutschiene V2 " + prozessor + "\r\nV2.73b\r\n\r\n\r\n";
  return "Kesk Hutschiene V2\r\n" + prozessor + "\r\nV2.73b\r\n\r\n\r\n";
}

int AufkleberZeichnen(QPainter& painter, double hoeheMm, const std::vector<AufkleberZeile>& zeilen,
                      const std::string& auswahl, std::string& geraeteText,
                      std::string& dateiNamenZusatz, const std::function<void()>& neueSeite) {
  // The factor is logical DPI divided by 25.4: at 600 dpi that is about 23.6 points per mm. The
  // same factor is used for x and y.
  const double punkteJeMm = painter.device()->logicalDpiY() / 25.4;
  painter.setPen(QColor(0, 0, 128));
  int spalte = 0;
  int reihe = 0;
  int seiten = 1;
  double oben = kRand;
  // Row 0 is never laid out.
  for (size_t i = 1; i < zeilen.size(); ++i) {
    const AufkleberZeile& z = zeilen[i];
    if (!InAuswahl(auswahl, Zelle(z, 0))) continue;
    // Each collector adds 2 from an even start, so the column reaches exactly 8 before it wraps.
    if (spalte >= kSpalten) {
      spalte = 0;
      ++reihe;
      // For example, row 2 starts at 18 * 2 + 2 = 38 mm.
      oben = kZeilenAbstand * reihe + kRand;
    }
    // A break happens only at the start of a row after the first on the page, with a positive
    // height and a callback. With a height of 280, row 15 would start at 272 and end at 288, so it
    // moves to a new page; row 14 ends at 270 and fits.
    if (spalte == 0 && reihe > 0 && hoeheMm > 0 && neueSeite && oben + kEtikettHoehe > hoeheMm) {
      neueSeite();
      ++seiten;
      reihe = 0;
      oben = kRand;
    }
    // The name is added once per collector, although two labels are drawn.
    dateiNamenZusatz += "_" + Zelle(z, 1);
    geraeteText += GeraeteBlock(z);
    for (int kopie = 0; kopie < 2; ++kopie) {
      Etikett(painter, punkteJeMm, kSpaltenAbstand * spalte + kRand, oben, z);
      ++spalte;
    }
  }
  // The count starts at 1 and goes up by 1 for each new page.
  return seiten;
}

std::string AufkleberDrucken(QPrinter& printer, const std::vector<AufkleberZeile>& zeilen,
                             const std::string& auswahl, std::string& geraeteText,
                             std::string& dateiNamenZusatz) {
  printer.setPageOrientation(QPageLayout::Portrait);
  QPainter painter;
  if (!painter.begin(&printer))
    return "Drucker nicht bereit: " + printer.printerName().toStdString();
  const double hoehe = printer.pageLayout().paintRect(QPageLayout::Millimeter).height();
  AufkleberZeichnen(painter, hoehe, zeilen, auswahl, geraeteText, dateiNamenZusatz,
                    [&printer] { printer.newPage(); });
  // The reply reports whether the document was ended.
  return painter.end() ? "" : "Druck nicht abgeschlossen";
}

std::string GeraeteDateiPfad(const std::string& ordner, const std::string& art,
                             const std::string& dateiNamenZusatz) {
  std::string name = art;
  for (char c : dateiNamenZusatz) {
    const unsigned char u = static_cast<unsigned char>(c);
    name.push_back(c == '/' || u < 0x20 || u == 0x7f ? '_' : c);
  }
  // 4 bytes are kept free so the name with ".txt" is at most 255 bytes.
  constexpr size_t kMax = 255 - 4;
  if (name.size() > kMax) {
    size_t ende = kMax;
    // Back to the start of a UTF-8 character.
    while (ende > 0 && (static_cast<unsigned char>(name[ende]) & 0xC0) == 0x80) --ende;
    name.resize(ende);
  }
  std::string pfad = ordner;
  // A "/" is added only when missing; an empty folder gives a bare file name.
  if (!pfad.empty() && pfad.back() != '/') pfad += '/';
  return pfad + name + ".txt";
}

}  // namespace orvo
