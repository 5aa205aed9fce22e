// Value information texts in English and German; the other built-in languages show the
// English text.
#include "mbuscontrol/engine/vif_tables.h"

namespace mbus {
namespace {

// Texts of the combinable VIFEs, row = VIFE & 7Fh.
constexpr TextRow kVIFEVarRows[128] = {
    TextRowEnDe("No Error", "Kein Fehler"),                                           // 00h
    TextRowEnDe("Too many DIFEs", "Zu viele DIFEs"),                                  // 01h
    TextRowEnDe("Storage number not implemented", "Speichernummer nicht vorhanden"),  // 02h
    TextRowEnDe("Unit number not implemented", "Unitnummer nicht vorhanden"),         // 03h
    TextRowEnDe("Tariff number not implemented", "Tarifnummer nicht vorhanden"),      // 04h
    TextRowEnDe("Function not implemented", "Funktion nicht vorhanden"),              // 05h
    TextRowEnDe("Data class not implemented", "Datenklasse nicht vorhanden"),         // 06h
    TextRowEnDe("Date size not implemented", "Datengröße nicht vorhanden"),           // 07h
    TextRowEnDe("Reserved", "Reserviert"),                                            // 08h
    TextRowEnDe("Reserved", "Reserviert"),                                            // 09h
    TextRowEnDe("Reserved", "Reserviert"),                                            // 0Ah
    TextRowEnDe("Too many VIFEs", "Zu viele VIFEs"),                                  // 0Bh
    TextRowEnDe("Illegal VIF-Group", "Ungültige VIF-Kombination"),                    // 0Ch
    TextRowEnDe("Illegal VIF-Exponent", "Ungültiger VIF-Exponent"),                   // 0Dh
    TextRowEnDe("VIF/DIF mismatch", "VIF/DIF unverträglich"),                         // 0Eh
    TextRowEnDe("Unimplemented action", "Aktion nicht vorhanden"),                    // 0Fh
    TextRowEnDe("Reserved", "Reserviert"),                                            // 10h
    TextRowEnDe("Reserved", "Reserviert"),                                            // 11h
    TextRowEnDe("Reserved", "Reserviert"),                                            // 12h
    TextRowEnDe("Reserved", "Reserviert"),                                            // 13h
    TextRowEnDe("Reserved", "Reserviert"),                                            // 14h
    TextRowEnDe("No Data Available", "Keine Daten vorhanden"),                        // 15h
    TextRowEnDe("Data Overflow", "Daten Überlauf"),                                   // 16h
    TextRowEnDe("Data Underflow", "Daten Unterlauf"),                                 // 17h
    TextRowEnDe("Data Error", "Daten Fehler"),                                        // 18h
    TextRowEnDe("Reserved", "Reserviert"),                                            // 19h
    TextRowEnDe("Reserved", "Reserviert"),                                            // 1Ah
    TextRowEnDe("Reserved", "Reserviert"),                                            // 1Bh
    TextRowEnDe("Premature end of file", "Vorzeitiges Dateiende"),                    // 1Ch
    TextRowEnDe("Reserved", "Reserviert"),                                            // 1Dh
    TextRowEnDe("Reserved", "Reserviert"),                                            // 1Eh
    TextRowEnDe("Reserved", "Reserviert"),                                            // 1Fh
    TextRowEnDe("per second", "pro Sekunde"),                                         // 20h
    TextRowEnDe("per minute", "pro Minute"),                                          // 21h
    TextRowEnDe("per hour", "pro Stunde"),                                            // 22h
    TextRowEnDe("per day", "pro Tag"),                                                // 23h
    TextRowEnDe("per week", "pro Woche"),                                             // 24h
    TextRowEnDe("per month", "pro Monat"),                                            // 25h
    TextRowEnDe("per year", "pro Jahr"),                                              // 26h
    TextRowEnDe("per revolution / measurement", "pro Umdrehung / Messung"),           // 27h
    TextRowEnDe("Inc. per Input Pulse on Input Ch. 0",
                "Erhöhung pro Eingabepuls auf Kan. 0"),  // 28h
    TextRowEnDe("Inc. per Input Pulse on Input Ch. 1",
                "Erhöhung pro Eingabepuls auf Kan. 1"),  // 29h
    TextRowEnDe("Inc. per Input Pulse on Output Ch. 0",
                "Erhöhung pro Ausgabepuls auf Kan. 0"),  // 2Ah
    TextRowEnDe("Inc. per Input Pulse on Output Ch. 1",
                "Erhöhung pro Ausgabepuls auf Kan. 1"),                                    // 2Bh
    TextRowEnDe("per liter", "pro Liter"),                                                 // 2Ch
    TextRowEnDe("per m3", "pro m3"),                                                       // 2Dh
    TextRowEnDe("per kg", "pro kg"),                                                       // 2Eh
    TextRowEnDe("per K", "pro K"),                                                         // 2Fh
    TextRowEnDe("per kWh", "pro kWh"),                                                     // 30h
    TextRowEnDe("per GJ", "pro GJ"),                                                       // 31h
    TextRowEnDe("per kW", "pro kW"),                                                       // 32h
    TextRowEnDe("per K * l", "pro K * l"),                                                 // 33h
    TextRowEnDe("per V", "pro V"),                                                         // 34h
    TextRowEnDe("per A", "pro A"),                                                         // 35h
    TextRowEnDe("multiplied by second", "multipliziert mit Sekunden"),                     // 36h
    TextRowEnDe("multiplied by second / V", "multipliziert mit Sekunden / V"),             // 37h
    TextRowEnDe("multiplied by second / A", "multipliziert mit Sekunden / A"),             // 38h
    TextRowEnDe("Start Date / Time of", "Startzeit von"),                                  // 39h
    TextRowEnDe("VIF contains Uncorrected Units", "VIF enthält unkorrigierte Einheiten"),  // 3Ah
    TextRowEnDe("Accumulation only if Positive Contribution",
                "Speicherung nur bei positivem Beitrag"),  // 3Bh
    TextRowEnDe("Accumulation of Abs. Value only if Neg. Contrib.",
                "Speicherung von Abs.-Wert nur bei negativem Beitrag"),               // 3Ch
    TextRowEnDe("Non-metric unit", "Nicht metrische Einheit"),                        // 3Dh
    TextRowEnDe("Reserved", "Reserviert"),                                            // 3Eh
    TextRowEnDe("Reserved", "Reserviert"),                                            // 3Fh
    TextRowEnDe("Lower Limit Value", "Unterer Grenzewert"),                           // 40h
    TextRowEnDe("# of Exceeds of Lower Limit", "Anzahl Grenzwertunterschreitungen"),  // 41h
    TextRowEnDe("Begin of First Lower Limit Exceed",
                "Beginn erste Grenzwertunterschreitung"),                                   // 42h
    TextRowEnDe("End of First Lower Limit Exceed", "Ende erste Grenzwertunterschreitung"),  // 43h
    TextRowEnDe("Reserved", "Reserviert"),                                                  // 44h
    TextRowEnDe("Reserved", "Reserviert"),                                                  // 45h
    TextRowEnDe("Begin of Last Lower Limit Exceed",
                "Beginn letzte Grenzwertunterschreitung"),                                  // 46h
    TextRowEnDe("End of Last Lower Limit Exceed", "Ende letzte Grenzwertunterschreitung"),  // 47h
    TextRowEnDe("Upper Limit Value", "Oberer Grenzwert"),                                   // 48h
    TextRowEnDe("# of Exceeds of Upper Limit", "Anzahl Grenzwertüberschreitungen"),         // 49h
    TextRowEnDe("Begin of First Upper Limit Exceed",
                "Beginn erste Grenzwertüberschreitung"),                                   // 4Ah
    TextRowEnDe("End of First Upper Limit Exceed", "Ende erste Grenzwertüberschreitung"),  // 4Bh
    TextRowEnDe("Reserved", "Reserviert"),                                                 // 4Ch
    TextRowEnDe("Reserved", "Reserviert"),                                                 // 4Dh
    TextRowEnDe("Begin of Last Upper Limit Exceed",
                "Beginn letzte Grenzwertüberschreitung"),                                  // 4Eh
    TextRowEnDe("End of Last Upper Limit Exceed", "Ende letzte Grenzwertüberschreitung"),  // 4Fh
    TextRowEnDe("Duration of First Lower Limit Exceed [s]",
                "Dauer erste Grenzwertunterschreitung [s]"),  // 50h
    TextRowEnDe("Duration of First Lower Limit Exceed [min]",
                "Dauer erste Grenzwertunterschreitung [min]"),  // 51h
    TextRowEnDe("Duration of First Lower Limit Exceed [h]",
                "Dauer erste Grenzwertunterschreitung [h]"),  // 52h
    TextRowEnDe("Duration of First Lower Limit Exceed [d]",
                "Dauer erste Grenzwertunterschreitung [d]"),  // 53h
    TextRowEnDe("Duration of Last Lower Limit Exceed [s]",
                "Dauer letzte Grenzwertunterschreitung [s]"),  // 54h
    TextRowEnDe("Duration of Last Lower Limit Exceed [min]",
                "Dauer letzte Grenzwertunterschreitung [min]"),  // 55h
    TextRowEnDe("Duration of Last Lower Limit Exceed [h]",
                "Dauer letzte Grenzwertunterschreitung [h]"),  // 56h
    TextRowEnDe("Duration of Last Lower Limit Exceed [d]",
                "Dauer letzte Grenzwertunterschreitung [d]"),  // 57h
    TextRowEnDe("Duration of First Upper Limit Exceed [s]",
                "Dauer erste Grenzwertüberschreitung [s]"),  // 58h
    TextRowEnDe("Duration of First Upper Limit Exceed [min]",
                "Dauer erste Grenzwertüberschreitung [min]"),  // 59h
    TextRowEnDe("Duration of First Upper Limit Exceed [h]",
                "Dauer erste Grenzwertüberschreitung [h]"),  // 5Ah
    TextRowEnDe("Duration of First Upper Limit Exceed [d]",
                "Dauer erste Grenzwertüberschreitung [d]"),  // 5Bh
    TextRowEnDe("Duration of Last Upper Limit Exceed [s]",
                "Dauer letzte Grenzwertüberschreitung [s]"),  // 5Ch
    TextRowEnDe("Duration of Last Upper Limit Exceed [min]",
                "Dauer letzte Grenzwertüberschreitung [min]"),  // 5Dh
    TextRowEnDe("Duration of Last Upper Limit Exceed [h]",
                "Dauer letzte Grenzwertüberschreitung [h]"),  // 5Eh
    TextRowEnDe("Duration of Last Upper Limit Exceed [d]",
                "Dauer letzte Grenzwertüberschreitung [d]"),                               // 5Fh
    TextRowEnDe("Duration of First [s]", "Dauer erste [s]"),                               // 60h
    TextRowEnDe("Duration of First [min]", "Dauer erste [min]"),                           // 61h
    TextRowEnDe("Duration of First [h]", "Dauer erste [h]"),                               // 62h
    TextRowEnDe("Duration of First [d]", "Dauer erste [d]"),                               // 63h
    TextRowEnDe("Duration of Last [s]", "Dauer letzte [s]"),                               // 64h
    TextRowEnDe("Duration of Last [min]", "Dauer letzte [min]"),                           // 65h
    TextRowEnDe("Duration of Last [h]", "Dauer letzte [h]"),                               // 66h
    TextRowEnDe("Duration of Last [d]", "Dauer letzte [d]"),                               // 67h
    TextRowEnDe("during lower limit exceed", "während Limitunterschreitung"),              // 68h
    TextRowEnDe("Leakage Values", "Leckage Werte"),                                        // 69h
    TextRowEnDe("Begin of First", "Beginn erste"),                                         // 6Ah
    TextRowEnDe("End of First", "Ende erste"),                                             // 6Bh
    TextRowEnDe("during upper limit exceed", "während Limitüberschreitung"),               // 6Ch
    TextRowEnDe("Overflow Values", "Überlauf Werte"),                                      // 6Dh
    TextRowEnDe("Begin of Last", "Beginn letzte"),                                         // 6Eh
    TextRowEnDe("End of Last", "Ende letzte"),                                             // 6Fh
    TextRowAll("*10E-6"),                                                                  // 70h
    TextRowAll("*10E-5"),                                                                  // 71h
    TextRowAll("*10E-4"),                                                                  // 72h
    TextRowAll("*10E-3"),                                                                  // 73h
    TextRowAll("*10E-2"),                                                                  // 74h
    TextRowAll("*10E-1"),                                                                  // 75h
    TextRowAll("*1"),                                                                      // 76h
    TextRowAll("*10"),                                                                     // 77h
    TextRowEnDe("+VIF unit *10E-3", "+VIF Einheit *10E-3"),                                // 78h
    TextRowEnDe("+VIF unit *10E-2", "+VIF Einheit *10E-2"),                                // 79h
    TextRowEnDe("+VIF unit *10E-1", "+VIF Einheit *10E-1"),                                // 7Ah
    TextRowEnDe("+VIF unit", "+VIF Einheit"),                                              // 7Bh
    TextRowEnDe("Reserved", "Reserviert"),                                                 // 7Ch
    TextRowAll("*10E3"),                                                                   // 7Dh
    TextRowEnDe("Future Value", "Zukünftiger Wert"),                                       // 7Eh
    TextRowEnDe("Next VIFE Manufacturer specific", "Nächstes VIFE Herstellerspezifisch"),  // 7Fh
};

// One atomic pointer per row of kVIFEVarRows, handed to MBL7_VIFEVar below. Because it has static
// storage duration, every slot starts as nullptr before any code runs. Because it is atomic, a
// slot can be loaded and stored from different threads without a data race. The anonymous
// namespace gives it internal linkage, so other files can reach it only through MBL7_VIFEVar.
std::atomic<const char*> vifeVarUser[128];

// Actions of VIFE 00h..1Fh in a master's command.
constexpr TextRow kVIFEVarActionRows[32] = {
    TextRowEnDe("Write (Replace)", "Überschreibe"),                       // 00h
    TextRowEnDe("Add Value", "Addiere Wert"),                             // 01h
    TextRowEnDe("Subtract Value", "Subtrahiere Wert"),                    // 02h
    TextRowEnDe("OR", "ODER"),                                            // 03h
    TextRowEnDe("AND", "UND"),                                            // 04h
    TextRowAll("XOR"),                                                    // 05h
    TextRowEnDe("AND NOT", "UND NICHT"),                                  // 06h
    TextRowEnDe("Clear", "Lösche"),                                       // 07h
    TextRowEnDe("Add Entry", "Eintrag hinzufügen"),                       // 08h
    TextRowEnDe("Delete Entry", "Eintrag löschen"),                       // 09h
    TextRowEnDe("Reserved", "Reserviert"),                                // 0Ah
    TextRowEnDe("Freeze Data", "Daten einfrieren"),                       // 0Bh
    TextRowEnDe("Add to Reading-List", "Hinzufügen zur Ausleseliste"),    // 0Ch
    TextRowEnDe("Delete from Reading-List", "Löschen aus Ausleseliste"),  // 0Dh
    TextRowEnDe("Reserved", "Reserviert"),                                // 0Eh
    TextRowEnDe("Reserved", "Reserviert"),                                // 0Fh
    TextRowEnDe("Reserved", "Reserviert"),                                // 10h
    TextRowEnDe("Reserved", "Reserviert"),                                // 11h
    TextRowEnDe("Reserved", "Reserviert"),                                // 12h
    TextRowEnDe("Reserved", "Reserviert"),                                // 13h
    TextRowEnDe("Reserved", "Reserviert"),                                // 14h
    TextRowEnDe("Reserved", "Reserviert"),                                // 15h
    TextRowEnDe("Reserved", "Reserviert"),                                // 16h
    TextRowEnDe("Reserved", "Reserviert"),                                // 17h
    TextRowEnDe("Reserved", "Reserviert"),                                // 18h
    TextRowEnDe("Reserved", "Reserviert"),                                // 19h
    TextRowEnDe("Reserved", "Reserviert"),                                // 1Ah
    TextRowEnDe("Reserved", "Reserviert"),                                // 1Bh
    TextRowEnDe("Reserved", "Reserviert"),                                // 1Ch
    TextRowEnDe("Reserved", "Reserviert"),                                // 1Dh
    TextRowEnDe("Reserved", "Reserviert"),                                // 1Eh
    TextRowEnDe("Reserved", "Reserviert"),                                // 1Fh
};

// One atomic pointer per row of kVIFEVarActionRows, handed to MBL7_VIFEVarAction below. Like
// vifeVarUser, every slot starts as nullptr through static initialisation, and other files can
// reach it only through the table. Its length must stay at 32 to match the action rows.
std::atomic<const char*> vifeActionUser[32];

}  // namespace

// The exported table of combinable VIFE texts. The row count of 128 must match both kVIFEVarRows
// and vifeVarUser. For example, a VIFE byte A2h selects row A2h & 7Fh = 22h, "per hour" or "pro
// Stunde". constinit makes the object constant-initialised, so it is already complete before any
// dynamic initialiser in another file can use it.
constinit TextTable MBL7_VIFEVar{kVIFEVarRows, 128, 55, 54, nullptr, vifeVarUser};

// The exported table of VIFE action texts. Its count of 32 covers VIFE 00h..1Fh and must match
// both kVIFEVarActionRows and vifeActionUser. For example, VIFE 0Bh selects "Freeze Data" or
// "Daten einfrieren". As with MBL7_VIFEVar, constinit makes it usable from dynamic initialisers in
// other files.
constinit TextTable MBL7_VIFEVarAction{kVIFEVarActionRows, 32, 40, 39, nullptr, vifeActionUser};

}  // namespace mbus
