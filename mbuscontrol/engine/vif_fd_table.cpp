// Value information texts in English and German; the other built-in languages show the
// English text.
#include "mbuscontrol/engine/vif_tables.h"

namespace mbus {
namespace {

// Texts of the first VIFE after VIF FDh, row = VIFE & 7Fh. Credit and debit
// (00h..07h) carry the factor 10^(nn - 3) currency units.
constexpr TextRow kVIFVarFDRows[128] = {
    TextRowEnDe("Credit 0.001 [currency]", "Haben 0,001 [Währung]"),                        // 00h
    TextRowEnDe("Credit 0.01 [currency]", "Haben 0,01 [Währung]"),                          // 01h
    TextRowEnDe("Credit 0.1 [currency]", "Haben 0,1 [Währung]"),                            // 02h
    TextRowEnDe("Credit [currency]", "Haben [Währung]"),                                    // 03h
    TextRowEnDe("Debit 0.001 [currency]", "Soll 0,001 [Währung]"),                          // 04h
    TextRowEnDe("Debit 0.01 [currency]", "Soll 0,01 [Währung]"),                            // 05h
    TextRowEnDe("Debit 0.1 [currency]", "Soll 0,1 [Währung]"),                              // 06h
    TextRowEnDe("Debit [currency]", "Soll [Währung]"),                                      // 07h
    TextRowEnDe("Access Number", "Zugriffsnummer"),                                         // 08h
    TextRowAll("Medium"),                                                                   // 09h
    TextRowEnDe("Manufacturer", "Hersteller"),                                              // 0Ah
    TextRowEnDe("Parameter Set Ident.", "Parameter Satz Ident."),                           // 0Bh
    TextRowEnDe("Model / Version", "Modell / Version"),                                     // 0Ch
    TextRowEnDe("Hardware Version #", "Hardware Versionsnummer"),                           // 0Dh
    TextRowEnDe("Firmware Version #", "Firmware Versionsnnummer"),                          // 0Eh
    TextRowEnDe("Software Version #", "Software Versionsnummer"),                           // 0Fh
    TextRowEnDe("Customer Location", "Kundenort"),                                          // 10h
    TextRowEnDe("Customer #", "Kundennummer"),                                              // 11h
    TextRowEnDe("Access Code User", "Zugriffsnummer Benutzer"),                             // 12h
    TextRowEnDe("Access Code Operator", "Zugriffsnummer Bediener"),                         // 13h
    TextRowEnDe("Access Code SYSOP", "Zugriffsnummer System-Bediener"),                     // 14h
    TextRowEnDe("Access Code Developer", "Zugriffsnummer Entwickler"),                      // 15h
    TextRowEnDe("Password", "Kennwort"),                                                    // 16h
    TextRowEnDe("Error Flags (binary)", "Fehlerzeichen (binär)"),                           // 17h
    TextRowEnDe("Error Mask", "Fehlermaske"),                                               // 18h
    TextRowEnDe("Reserved", "Reserviert"),                                                  // 19h
    TextRowEnDe("Digital Ouput (binary)", "Digitaler Ausgang (binär)"),                     // 1Ah
    TextRowEnDe("Digital Input (binary)", "Digitaler Eingang (binär)"),                     // 1Bh
    TextRowAll("Baudrate [baud]"),                                                          // 1Ch
    TextRowEnDe("Response Delay time [bittimes]", "Antwortzeit [Bitzeiten]"),               // 1Dh
    TextRowEnDe("Retry", "Versuche"),                                                       // 1Eh
    TextRowEnDe("Reserved", "Reserviert"),                                                  // 1Fh
    TextRowEnDe("First Storage #", "Erste Speichernummer"),                                 // 20h
    TextRowEnDe("Last Storage #", "Letzte Speichernummer"),                                 // 21h
    TextRowEnDe("Size of Storage", "Speichergröße"),                                        // 22h
    TextRowEnDe("Reserved", "Reserviert"),                                                  // 23h
    TextRowEnDe("Storage Interval [s]", "Speicherintervall [s]"),                           // 24h
    TextRowEnDe("Storage Interval [min]", "Speicherintervall [min]"),                       // 25h
    TextRowEnDe("Storage Interval [h]", "Speicherintervall [h]"),                           // 26h
    TextRowEnDe("Storage Interval [d]", "Speicherintervall [d]"),                           // 27h
    TextRowEnDe("Storage Interval [months]", "Speicherintervall [Monate]"),                 // 28h
    TextRowEnDe("Storage Interval [years]", "Speicherintervall [Jahre]"),                   // 29h
    TextRowEnDe("Reserved", "Reserviert"),                                                  // 2Ah
    TextRowEnDe("Reserved", "Reserviert"),                                                  // 2Bh
    TextRowEnDe("Duration since last Reading [s]", "Zeit seit letzter Auslesung [s]"),      // 2Ch
    TextRowEnDe("Duration since last Reading [min]", "Zeit seit letzter Auslesung [min]"),  // 2Dh
    TextRowEnDe("Duration since last Reading [h]", "Zeit seit letzter Auslesung [h]"),      // 2Eh
    TextRowEnDe("Duration since last Reading [d]", "Zeit seit letzter Auslesung [d]"),      // 2Fh
    TextRowEnDe("Start of Tariff", "Tarifstart"),                                           // 30h
    TextRowEnDe("Duration of Tariff [min]", "Tarifdauer [min]"),                            // 31h
    TextRowEnDe("Duration of Tariff [h]", "Tarifdauer [h]"),                                // 32h
    TextRowEnDe("Duration of Tariff [d]", "Tarifdauer [d]"),                                // 33h
    TextRowEnDe("Period of Tariff [s]", "Tarifperiode [s]"),                                // 34h
    TextRowEnDe("Period of Tariff [min]", "Tarifperiode [min]"),                            // 35h
    TextRowEnDe("Period of Tariff [h]", "Tarifperiode [h]"),                                // 36h
    TextRowEnDe("Period of Tariff [d]", "Tarifperiode [d]"),                                // 37h
    TextRowEnDe("Period of Tariff [months]", "Tarifperiode [Monate]"),                      // 38h
    TextRowEnDe("Period of Tariff [years]", "Tarifperiode [Jahre]"),                        // 39h
    TextRowEnDe("No VIF", "Kein VIF"),                                                      // 3Ah
    TextRowEnDe("Reserved", "Reserviert"),                                                  // 3Bh
    TextRowEnDe("Reserved", "Reserviert"),                                                  // 3Ch
    TextRowEnDe("Reserved", "Reserviert"),                                                  // 3Dh
    TextRowEnDe("Reserved", "Reserviert"),                                                  // 3Eh
    TextRowEnDe("Reserved", "Reserviert"),                                                  // 3Fh
    TextRowEnDe("Voltage [nV]", "Spannung [nV]"),                                           // 40h
    TextRowEnDe("Voltage 10 [nV]", "Spannung 10 [nV]"),                                     // 41h
    TextRowEnDe("Voltage 100 [nV]", "Spannung 100 [nV]"),                                   // 42h
    TextRowEnDe("Voltage [µV]", "Spannung [µV]"),                                           // 43h
    TextRowEnDe("Voltage 10 [µV]", "Spannung 10 [µV]"),                                     // 44h
    TextRowEnDe("Voltage 100 [µV]", "Spannung 100 [µV]"),                                   // 45h
    TextRowEnDe("Voltage [mV]", "Spannung [mV]"),                                           // 46h
    TextRowEnDe("Voltage 10 [mV]", "Spannung 10 [mV]"),                                     // 47h
    TextRowEnDe("Voltage 100 [mV]", "Spannung 100 [mV]"),                                   // 48h
    TextRowEnDe("Voltage [V]", "Spannung [V]"),                                             // 49h
    TextRowEnDe("Voltage 10 [V]", "Spannung 10 [V]"),                                       // 4Ah
    TextRowEnDe("Voltage 100 [V]", "Spannung 100 [V]"),                                     // 4Bh
    TextRowEnDe("Voltage [KV]", "Spannung [KV]"),                                           // 4Ch
    TextRowEnDe("Voltage 10 [KV]", "Spannung 10 [KV]"),                                     // 4Dh
    TextRowEnDe("Voltage 100 [KV]", "Spannung 100 [KV]"),                                   // 4Eh
    TextRowEnDe("Voltage [MV]", "Spannung [MV]"),                                           // 4Fh
    TextRowEnDe("Current [pA]", "Strom [pA]"),                                              // 50h
    TextRowEnDe("Current 10 [pA]", "Strom 10 [pA]"),                                        // 51h
    TextRowEnDe("Current 100 [pA]", "Strom 100 [pA]"),                                      // 52h
    TextRowEnDe("Current [nA]", "Strom [nA]"),                                              // 53h
    TextRowEnDe("Current 10 [nA]", "Strom 10 [nA]"),                                        // 54h
    TextRowEnDe("Current 100 [nA]", "Strom 100 [nA]"),                                      // 55h
    TextRowEnDe("Current [µA]", "Strom [µA]"),                                              // 56h
    TextRowEnDe("Current 10 [µA]", "Strom 10 [µA]"),                                        // 57h
    TextRowEnDe("Current 100 [µA]", "Strom 100 [µA]"),                                      // 58h
    TextRowEnDe("Current [mA]", "Strom [mA]"),                                              // 59h
    TextRowEnDe("Current 10 [mA]", "Strom 10 [mA]"),                                        // 5Ah
    TextRowEnDe("Current 100 [mA]", "Strom 100 [mA]"),                                      // 5Bh
    TextRowEnDe("Current [A]", "Strom [A]"),                                                // 5Ch
    TextRowEnDe("Current 10 [A]", "Strom 10 [A]"),                                          // 5Dh
    TextRowEnDe("Current 100 [A]", "Strom 100 [A]"),                                        // 5Eh
    TextRowEnDe("Current [KA]", "Strom [KA]"),                                              // 5Fh
    TextRowEnDe("Reset Counter", "Rückstellzähler"),                                        // 60h
    TextRowEnDe("Cumulation Counter", "Speicherzähler"),                                    // 61h
    TextRowEnDe("Control Signal", "Kontrollsignal"),                                        // 62h
    TextRowEnDe("Day of Week", "Wochentag"),                                                // 63h
    TextRowEnDe("Week Number", "Kalenderwoche"),                                            // 64h
    TextRowEnDe("Time Point of Day Change", "Zeipunkt Tageswechsel"),                       // 65h
    TextRowEnDe("State of Parameter Activation", "Zustand der Parameter Aktivierung"),      // 66h
    TextRowEnDe("Special Supplier Info", "Spezielle Versorger Info"),                       // 67h
    TextRowEnDe("Duration since last Cumulation [h]", "Zeit seit letzter Mittelung [h]"),   // 68h
    TextRowEnDe("Duration since last Cumulation [d]", "Zeit seit letzter Mittelung [d]"),   // 69h
    TextRowEnDe("Duration since last Cumulation [months]",
                "Zeit seit letzter Mittelung [Monate]"),  // 6Ah
    TextRowEnDe("Duration since last Cumulation [years]",
                "Zeit seit letzter Mittelung [Jahre]"),                                  // 6Bh
    TextRowEnDe("Operating Time Battery [h]", "Batterie Betriebszeit [h]"),              // 6Ch
    TextRowEnDe("Operating Time Battery [d]", "Batterie Betriebszeit [d]"),              // 6Dh
    TextRowEnDe("Operating Time Battery [months]", "Batterie Betriebszeit [Monate]"),    // 6Eh
    TextRowEnDe("Operating Time Battery [years]", "Batterie Betriebszeit [Jahre]"),      // 6Fh
    TextRowEnDe("Date and Time of Battery Change", "Zeitpunkt Batteriewechsel"),         // 70h
    TextRowEnDe("Reserved", "Reserviert"),                                               // 71h
    TextRowEnDe("Data Type K", "Datentyp K"),                                            // 72h
    TextRowEnDe("Data Type L", "Datentyp L"),                                            // 73h
    TextRowEnDe("Remaining Battery Lifetime [d]", "Verbleibende Batterielaufzeit [d]"),  // 74h
    TextRowEnDe("Number Of Meter Stops", "Anzahl der Zählerstops"),                      // 75h
    TextRowEnDe("Reserved", "Reserviert"),                                               // 76h
    TextRowEnDe("Reserved", "Reserviert"),                                               // 77h
    TextRowEnDe("Reserved", "Reserviert"),                                               // 78h
    TextRowEnDe("Reserved", "Reserviert"),                                               // 79h
    TextRowEnDe("Reserved", "Reserviert"),                                               // 7Ah
    TextRowEnDe("Reserved", "Reserviert"),                                               // 7Bh
    TextRowEnDe("Reserved", "Reserviert"),                                               // 7Ch
    TextRowEnDe("Reserved", "Reserviert"),                                               // 7Dh
    TextRowEnDe("Reserved", "Reserviert"),                                               // 7Eh
    TextRowEnDe("Reserved", "Reserviert"),                                               // 7Fh
};

// One atomic pointer slot per row, 128 of them to match kVIFVarFDRows, so any row index that is
// valid for the texts is also valid here. The array has static storage in an unnamed namespace. It
// is therefore zero-initialized before any code runs, so every slot starts as a null pointer.
// Other files can reach it only through MBL7_VIFVarFD below. Because each slot is a std::atomic,
// the pointer can be stored and loaded from different threads without a data race on the pointer
// itself. That guarantee does not cover the characters the pointer refers to.
std::atomic<const char*> vifVarFdUser[128];

}  // namespace

// constinit makes the compiler build this object during constant initialization and reject the
// program if it cannot. Code in other files that reads MBL7_VIFVarFD from its own dynamic
// initializers therefore never sees it unset. It does not make the object const, and the header
// declares it non-const. Per the header, the first VIFE after FDh is masked with 7Fh to pick the
// row. VIFE 87h gives 87h & 7Fh = 07h, which reads "Debit [currency]" in English and "Soll
// [Währung]" in German. Row 01h's English text carries "0.01" before the bracket, 10^(1 - 3),
// which the multiplier check reads.
constinit TextTable MBL7_VIFVarFD{kVIFVarFDRows, 128, 45, 39, nullptr, vifVarFdUser};

}  // namespace mbus
