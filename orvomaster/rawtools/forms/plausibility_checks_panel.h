#pragma once

#include <QtCore/QObject>
#include <string>

class QPushButton;

namespace orvo {

class Frame10;

// The plausibility checks' buttons of Frame14: spikes ("Spalte(n) auf zu hohe Werte prüfen"),
// a counter running backwards ("Spalte nAuf Zu Klein Pruefen") and the interpolation of runs of
// low values ("NullWerte Interpollieren"). They colour the raw grid, fill the change list
// MSFlexGrid17 and show their closing message; the database is not touched.
class PruefWerkzeuge : public QObject {
 public:
  explicit PruefWerkzeuge(Frame10& panel);

  void cmdMBusDatenPruefen_Click();
  void cmdSpaltenAufZuKleinPruefen_Click();
  void cmdNullWerteInterpollieren_Click();

  QPushButton* cmdMBusDatenPruefen = nullptr;
  QPushButton* cmdSpaltenAufZuKleinPruefen = nullptr;
  QPushButton* cmdNullWerteInterpollieren = nullptr;

 private:
  // The end of every check: the message, the list's widths fitted, list and grid shown.
  void Abschluss(const std::string& meldung);

  Frame10& panel_;
};

}  // namespace orvo
