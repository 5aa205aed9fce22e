#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The frame of the Tolv loggers' ASCII protocol: "y", installation (4 digits), node (4),
// function (2), memory file (2), a 3-digit checksum of the data, number (9), the data, "x".
// Numeric fields take leading zeros; a wider value is written in full.
namespace orvo {

// One request (TolvBefehl) or one parsed answer (TolvAntwort); an answer leaves Start, Ende
// and Text unused.
struct TolvBefehlTyp {
  std::string Start;
  std::string Ende;
  std::string Daten;
  int32_t Anlage = 0;
  int32_t Knoten = 0;
  int16_t Funktion = 0;
  int16_t Datei = 0;
  int32_t Nummer = 0;
  int16_t Pruefsumme = 0;
  std::string Text;  // the frame and six blanks: what the TCP link sends
};

// The checksum of `text`: the sum of its byte codes modulo 10^n, as n digits ("0" for an
// empty text).
std::string Tolv_CRCBerechnen(std::string_view text, int32_t n);

// The same checksum for the answer checks: `mode` must be 0 or 1 (else "0"); n = 0 becomes 3,
// written back.
std::string Tolv_CRCBerechnenText(int32_t mode, std::string_view text, int32_t& n);

// The frame of `befehl` for the node `knoten` (the collector's, not the request's); stores the
// data checksum in Pruefsumme.
std::string Tolv_FrameBauen(TolvBefehlTyp& befehl, int32_t knoten);

// Splits `antwort_text` into `antwort` and checks it: function 9 by its record checksum,
// functions 2 and 11 not at all, every other function by its header checksum and an
// installation other than the Mandant's. A refused answer leaves the reset values (-1, 0, -1,
// -1, -1, -1, empty) and gives false.
bool Tolv_AntwortZerlegen(TolvBefehlTyp& antwort, std::string_view antwort_text);

}  // namespace orvo
