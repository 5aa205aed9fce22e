// Value information texts in English and German; the other built-in languages show the
// English text.
#include "mbuscontrol/engine/vif_tables.h"

namespace mbus {
namespace {

// Primary VIF texts, row = VIF & 7Fh.
constexpr TextRow kVIFVarRows[128] = {
    TextRowEnDe("Energy [mWh]", "Energie [mWh]"),                                    // 00h
    TextRowEnDe("Energy 10 [mWh]", "Energie 10 [mWh]"),                              // 01h
    TextRowEnDe("Energy 100 [mWh]", "Energie 100 [mWh]"),                            // 02h
    TextRowEnDe("Energy [Wh]", "Energie [Wh]"),                                      // 03h
    TextRowEnDe("Energy 10 [Wh]", "Energie 10 [Wh]"),                                // 04h
    TextRowEnDe("Energy 100 [Wh]", "Energie 100 [Wh]"),                              // 05h
    TextRowEnDe("Energy [kWh]", "Energie [kWh]"),                                    // 06h
    TextRowEnDe("Energy 10 [kWh]", "Energie 10 [kWh]"),                              // 07h
    TextRowEnDe("Energy [J]", "Energie [J]"),                                        // 08h
    TextRowEnDe("Energy 10 [J]", "Energie 10 [J]"),                                  // 09h
    TextRowEnDe("Energy 100 [J]", "Energie 100 [J]"),                                // 0Ah
    TextRowEnDe("Energy [KJ]", "Energie [KJ]"),                                      // 0Bh
    TextRowEnDe("Energy 10 [KJ]", "Energie 10 [KJ]"),                                // 0Ch
    TextRowEnDe("Energy 100 [KJ]", "Energie 100 [KJ]"),                              // 0Dh
    TextRowEnDe("Energy [MJ]", "Energie [MJ]"),                                      // 0Eh
    TextRowEnDe("Energy 10 [MJ]", "Energie 10 [MJ]"),                                // 0Fh
    TextRowEnDe("Volume [ml]", "Volumen [ml]"),                                      // 10h
    TextRowEnDe("Volume 10 [ml]", "Volumen 10 [ml]"),                                // 11h
    TextRowEnDe("Volume 100 [ml]", "Volumen 100 [ml]"),                              // 12h
    TextRowEnDe("Volume [l]", "Volumen [l]"),                                        // 13h
    TextRowEnDe("Volume 10 [l]", "Volumen 10 [l]"),                                  // 14h
    TextRowEnDe("Volume 100 [l]", "Volumen 100 [l]"),                                // 15h
    TextRowEnDe("Volume [m3]", "Volumen [m3]"),                                      // 16h
    TextRowEnDe("Volume 10 [m3]", "Volumen 10 [m3]"),                                // 17h
    TextRowEnDe("Mass [g]", "Masse [g]"),                                            // 18h
    TextRowEnDe("Mass 10 [g]", "Masse 10 [g]"),                                      // 19h
    TextRowEnDe("Mass 100 [g]", "Masse 100 [g]"),                                    // 1Ah
    TextRowEnDe("Mass [kg]", "Masse [kg]"),                                          // 1Bh
    TextRowEnDe("Mass 10 [kg]", "Masse 10 [kg]"),                                    // 1Ch
    TextRowEnDe("Mass 100 [kg]", "Masse 100 [kg]"),                                  // 1Dh
    TextRowEnDe("Mass [t]", "Masse [t]"),                                            // 1Eh
    TextRowEnDe("Mass 10 [t]", "Masse 10 [t]"),                                      // 1Fh
    TextRowEnDe("On Time [s]", "Ein-Zeit [s]"),                                      // 20h
    TextRowEnDe("On Time [min]", "Ein-Zeit [min]"),                                  // 21h
    TextRowEnDe("On Time [h]", "Ein-Zeit [h]"),                                      // 22h
    TextRowEnDe("On Time [d]", "Ein-Zeit [d]"),                                      // 23h
    TextRowEnDe("Operating Time [s]", "Betriebszeit [s]"),                           // 24h
    TextRowEnDe("Operating Time [min]", "Betriebszeit [min]"),                       // 25h
    TextRowEnDe("Operating Time [h]", "Betriebszeit [h]"),                           // 26h
    TextRowEnDe("Operating Time [d]", "Betriebszeit [d]"),                           // 27h
    TextRowEnDe("Power [mW]", "Leistung [mW]"),                                      // 28h
    TextRowEnDe("Power 10 [mW]", "Leistung 10 [mW]"),                                // 29h
    TextRowEnDe("Power 100 [mW]", "Leistung 100 [mW]"),                              // 2Ah
    TextRowEnDe("Power [W]", "Leistung [W]"),                                        // 2Bh
    TextRowEnDe("Power 10 [W]", "Leistung 10 [W]"),                                  // 2Ch
    TextRowEnDe("Power 100 [W]", "Leistung 100 [W]"),                                // 2Dh
    TextRowEnDe("Power [kW]", "Leistung [kW]"),                                      // 2Eh
    TextRowEnDe("Power 10 [kW]", "Leistung 10 [kW]"),                                // 2Fh
    TextRowEnDe("Power [J/h]", "Leistung [J/h]"),                                    // 30h
    TextRowEnDe("Power 10 [J/h]", "Leistung 10 [J/h]"),                              // 31h
    TextRowEnDe("Power 100 [J/h]", "Leistung 100 [J/h]"),                            // 32h
    TextRowEnDe("Power [KJ/h]", "Leistung [KJ/h]"),                                  // 33h
    TextRowEnDe("Power 10 [KJ/h]", "Leistung 10 [KJ/h]"),                            // 34h
    TextRowEnDe("Power 100 [KJ/h]", "Leistung 100 [KJ/h]"),                          // 35h
    TextRowEnDe("Power [MJ/h]", "Leistung [MJ/h]"),                                  // 36h
    TextRowEnDe("Power 10 [MJ/h]", "Leistung 10 [MJ/h]"),                            // 37h
    TextRowEnDe("Volume Flow [ml/h]", "Durchfluss [ml/h]"),                          // 38h
    TextRowEnDe("Volume Flow 10 [ml/h]", "Durchfluss 10 [ml/h]"),                    // 39h
    TextRowEnDe("Volume Flow 100 [ml/h]", "Durchfluss 100 [ml/h]"),                  // 3Ah
    TextRowEnDe("Volume Flow [l/h]", "Durchfluss [l/h]"),                            // 3Bh
    TextRowEnDe("Volume Flow 10 [l/h]", "Durchfluss 10 [l/h]"),                      // 3Ch
    TextRowEnDe("Volume Flow 100 [l/h]", "Durchfluss 100 [l/h]"),                    // 3Dh
    TextRowEnDe("Volume Flow [m3/h]", "Durchfluss [m3/h]"),                          // 3Eh
    TextRowEnDe("Volume Flow 10 [m3/h]", "Durchfluss 10 [m3/h]"),                    // 3Fh
    TextRowEnDe("Volume Flow 100 [µl/min]", "Durchfluss 100 [µl/min]"),              // 40h
    TextRowEnDe("Volume Flow [ml/min]", "Durchfluss [ml/min]"),                      // 41h
    TextRowEnDe("Volume Flow 10 [ml/min]", "Durchfluss 10 [ml/min]"),                // 42h
    TextRowEnDe("Volume Flow 100 [ml/min]", "Durchfluss 100 [ml/min]"),              // 43h
    TextRowEnDe("Volume Flow [l/min]", "Durchfluss [l/min]"),                        // 44h
    TextRowEnDe("Volume Flow 10 [l/min]", "Durchfluss 10 [l/min]"),                  // 45h
    TextRowEnDe("Volume Flow 100 [l/min]", "Durchfluss 100 [l/min]"),                // 46h
    TextRowEnDe("Volume Flow [m3/min]", "Durchfluss [m3/min]"),                      // 47h
    TextRowEnDe("Volume Flow [µl/sec]", "Durchfluss [µl/sec]"),                      // 48h
    TextRowEnDe("Volume Flow 10 [µl/sec]", "Durchfluss 10 [µl/sec]"),                // 49h
    TextRowEnDe("Volume Flow 100 [µl/sec]", "Durchfluss 100 [µl/sec]"),              // 4Ah
    TextRowEnDe("Volume Flow [ml/sec]", "Durchfluss [ml/sec]"),                      // 4Bh
    TextRowEnDe("Volume Flow 10 [ml/sec]", "Durchfluss 10 [ml/sec]"),                // 4Ch
    TextRowEnDe("Volume Flow 100 [ml/sec]", "Durchfluss 100 [ml/sec]"),              // 4Dh
    TextRowEnDe("Volume Flow [l/sec]", "Durchfluss [l/sec]"),                        // 4Eh
    TextRowEnDe("Volume Flow 10 [l/sec]", "Durchfluss 10 [l/sec]"),                  // 4Fh
    TextRowEnDe("Mass Flow [g/h]", "Massefluß [g/h]"),                               // 50h
    TextRowEnDe("Mass Flow 10 [g/h]", "Massefluß 10 [g/h]"),                         // 51h
    TextRowEnDe("Mass Flow 100 [g/h]", "Massefluß 100 [g/h]"),                       // 52h
    TextRowEnDe("Mass Flow [kg/h]", "Massefluß [kg/h]"),                             // 53h
    TextRowEnDe("Mass Flow 10 [kg/h]", "Massefluß 10 [kg/h]"),                       // 54h
    TextRowEnDe("Mass Flow 100 [kg/h]", "Massefluß 100 [kg/h]"),                     // 55h
    TextRowEnDe("Mass Flow [t/h]", "Massefluß [t/h]"),                               // 56h
    TextRowEnDe("Mass Flow 10 [t/h]", "Massefluß 10 [t/h]"),                         // 57h
    TextRowEnDe("Flow Temperature [m°C]", "Vorlauftemperatur [m°C]"),                // 58h
    TextRowEnDe("Flow Temperature 10 [m°C]", "Vorlauftemperatur 10 [m°C]"),          // 59h
    TextRowEnDe("Flow Temperature 100 [m°C]", "Vorlauftemperatur 100 [m°C]"),        // 5Ah
    TextRowEnDe("Flow Temperature [°C]", "Vorlauftemperatur [°C]"),                  // 5Bh
    TextRowEnDe("Return Temperature [m°C]", "Rücklauftemperatur [m°C]"),             // 5Ch
    TextRowEnDe("Return Temperature 10 [m°C]", "Rücklauftemperatur 10 [m°C]"),       // 5Dh
    TextRowEnDe("Return Temperature 100 [m°C]", "Rücklauftemperatur 100 [m°C]"),     // 5Eh
    TextRowEnDe("Return Temperature [°C]", "Rücklauftemperatur [°C]"),               // 5Fh
    TextRowEnDe("Temperature Difference [mK]", "Temperaturdifferenz [mK]"),          // 60h
    TextRowEnDe("Temperature Difference 10 [mK]", "Temperaturdifferenz 10 [mK]"),    // 61h
    TextRowEnDe("Temperature Difference 100 [mK]", "Temperaturdifferenz 100 [mK]"),  // 62h
    TextRowEnDe("Temperature Difference [K]", "Temperaturdifferenz [K]"),            // 63h
    TextRowEnDe("External Temperature [m°C]", "Außentemperatur [m°C]"),              // 64h
    TextRowEnDe("External Temperature 10 [m°C]", "Außentemperatur 10 [m°C]"),        // 65h
    TextRowEnDe("External Temperature 100 [m°C]", "Außentemperatur 100 [m°C]"),      // 66h
    TextRowEnDe("External Temperature [°C]", "Außentemperatur [°C]"),                // 67h
    TextRowEnDe("Pressure [mbar]", "Druck [mbar]"),                                  // 68h
    TextRowEnDe("Pressure 10 [mbar]", "Druck 10 [mbar]"),                            // 69h
    TextRowEnDe("Pressure 100 [mbar]", "Druck 100 [mbar]"),                          // 6Ah
    TextRowEnDe("Pressure [bar]", "Druck [bar]"),                                    // 6Bh
    TextRowEnDe("Time Point [Date]", "Zeitpunkt [Datum]"),                           // 6Ch
    TextRowEnDe("Time Point [Date+Time]", "Zeitpunkt [Datum+Zeit]"),                 // 6Dh
    TextRowEnDe("Heat Cost Allocator", "Heizkostenverteiler"),                       // 6Eh
    TextRowEnDe("Reserved", "Reserviert"),                                           // 6Fh
    TextRowEnDe("Integration Time [s]", "Integrationszeit [s]"),                     // 70h
    TextRowEnDe("Integration Time [min]", "Integrationszeit [min]"),                 // 71h
    TextRowEnDe("Integration Time [h]", "Integrationszeit [h]"),                     // 72h
    TextRowEnDe("Integration Time [d]", "Integrationszeit [d]"),                     // 73h
    TextRowEnDe("Actuality Duration [s]", "Wirkliche Dauer [s]"),                    // 74h
    TextRowEnDe("Actuality Duration [min]", "Wirkliche Dauer [min]"),                // 75h
    TextRowEnDe("Actuality Duration [h]", "Wirkliche Dauer [h]"),                    // 76h
    TextRowEnDe("Actuality Duration [d]", "Wirkliche Dauer [d]"),                    // 77h
    TextRowEnDe("Fabrication Number", "Herstellernummer"),                           // 78h
    TextRowEnDe("Enhanced Identification", "Erweiterte Identifikation"),             // 79h
    TextRowEnDe("Bus Address", "Bus Adresse"),                                       // 7Ah
    TextRowEnDe("Table FB", "Tabelle FB"),                                           // 7Bh
    TextRowEnDe("User Defined", "Benutzerdefiniert"),                                // 7Ch
    TextRowEnDe("Table FD", "Tabelle FD"),                                           // 7Dh
    TextRowEnDe("Any VIF", "Jedes VIF"),                                             // 7Eh
    TextRowEnDe("Manufacturer specific", "Herstellerspezifisch"),                    // 7Fh
};

// One atomic pointer slot per row, 128 of them to match kVIFVarRows, so every row index of the
// texts also indexes this array. Static storage zero-initializes it before any code runs, so every
// slot starts as a null pointer. Because of the unnamed namespace, other files reach it only
// through MBL7_VIFVar below. Each slot being a std::atomic lets one thread store a pointer while
// another loads it without a data race on the pointer. That guarantee does not reach the
// characters the pointer refers to.
std::atomic<const char*> vifVarUser[128];

}  // namespace

// constinit forces this object to be built during constant initialization, or the build fails.
// Dynamic initializers in other files can therefore read MBL7_VIFVar without depending on
// initialization order; the object itself stays non-const, as the header declares it. Per the
// header, the row is VIF & 7Fh and the width is 40. VIF 93h gives 13h, "Volume [l]". Row 05h,
// "Energy 100 [Wh]", carries the factor 100 that the multiplier check reads from column 0, while
// row 03h, "Energy [Wh]", carries none. Rows 7Bh and 7Dh name the extension tables that
// MBL7_VIFVarFB and MBL7_VIFVarFD hold.
constinit TextTable MBL7_VIFVar{kVIFVarRows, 128, 40, 39, nullptr, vifVarUser};

}  // namespace mbus
