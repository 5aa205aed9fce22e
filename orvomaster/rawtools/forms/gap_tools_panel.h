#pragma once

#include <QtCore/QObject>
#include <cstdint>
#include <functional>
#include <string>

#include "orvomaster/devices/tolv_typ.h"

class QPushButton;

namespace orvo {

class Frame10;

// The gap tools' buttons of Frame14: "Nächste", "AnalogAuffuellen", "Lücke Füllen", "Daten
// Nachtragen" and the hidden "Lücke berechnen" without function. They work on the raw grid and
// the collector and memory file of its period load; "Lücke Füllen" and "Daten Nachtragen" act
// on that collector's element of TolvListe.
class LueckenWerkzeuge : public QObject {
 public:
  explicit LueckenWerkzeuge(Frame10& panel);

  void cmdNaechsteLuecke_Click();
  void cmdAnalogAuffuellen_Click();
  void cmdLueckeFuellen_Click();
  void cmdNachtragen_Click();

  // Reads positions `von` to `bis` of memory file `datei` of `station` over the program's
  // link (gap_tools.h LueckeFuellen): "" when read, else the message. The program connects it.
  std::function<std::string(int32_t datei, TolvTyp& station, int32_t von, int32_t bis)> LueckeLesen;
  // Enters the readings of `element` again from its inputs' last-read times.
  std::function<void(TolvTyp& element)> ZaehlerstaendeEintragen;

  QPushButton* cmdNaechsteLuecke = nullptr;
  QPushButton* cmdAnalogAuffuellen = nullptr;
  QPushButton* cmdLueckeFuellen = nullptr;
  QPushButton* cmdNachtragen = nullptr;
  QPushButton* cmdLueckeBerechnen = nullptr;

 private:
  // The TolvListe element of the period load's collector; the load's copy when the list no
  // longer holds it.
  TolvTyp& Sammler();

  Frame10& panel_;
  TolvTyp ersatz_;
};

}  // namespace orvo
