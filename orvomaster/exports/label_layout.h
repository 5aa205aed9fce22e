#pragma once

#include <functional>
#include <string>
#include <vector>

class QPainter;
class QPrinter;

// The device labels of the data collectors and their device sheet: two identical labels per
// selected collector, eight labels to a row on a millimetre grid counted from the top-left
// corner of the printable area (left edges 2 + 26 c, row tops 2 + 18 r), in Liberation Sans,
// the sans with Arial's metrics; text is placed by its top. The device sheet lists each
// collector's network settings.
namespace orvo {

// One collector of the label list: the grid's columns iernr, IERname, ModemNr, SubnetMask,
// Gateway, IP_Port, MAC_Adr, SlaveVersion, eingaenge, bemerkung. Missing cells count as "".
using AufkleberZeile = std::vector<std::string>;

// The first-column text without the selection marks "*" in front.
std::string OhneMarken(const std::string& text);
// True when the selection list ("a;b;...") holds `ersteSpalte` as a whole entry, both sides
// compared without their marks.
bool InAuswahl(const std::string& auswahl, const std::string& ersteSpalte);

// The header of the device sheet: the preview variant has the processor on its own line, the
// print variant after "Kesk Hutschiene V2" and a blank.
std::string GeraeteKopf(const std::string& prozessor, bool druck);

// Lays out the labels of the selected rows on `painter` (any device) and appends each
// collector's block to `geraeteText` and "_" & its name to `dateiNamenZusatz`. `hoeheMm` > 0
// is the printable height: a label row that would end below it starts a new page through
// `neueSeite` at the top again. Returns the number of pages used (1 for none laid out).
int AufkleberZeichnen(QPainter& painter, double hoeheMm, const std::vector<AufkleberZeile>& zeilen,
                      const std::string& auswahl, std::string& geraeteText,
                      std::string& dateiNamenZusatz, const std::function<void()>& neueSeite);

// Prints the labels on `printer` (portrait), one document; "" or the reason it failed.
std::string AufkleberDrucken(QPrinter& printer, const std::vector<AufkleberZeile>& zeilen,
                             const std::string& auswahl, std::string& geraeteText,
                             std::string& dateiNamenZusatz);

// The path of a device sheet: `ordner` / `art` ("IP" or "Hardware") & the name suffix &
// ".txt". In the suffix "/" and control characters become "_" (blanks and umlauts stay); the
// file name is cut to 255 bytes on a character boundary, keeping ".txt".
std::string GeraeteDateiPfad(const std::string& ordner, const std::string& art,
                             const std::string& dateiNamenZusatz);

}  // namespace orvo
