// Value information texts in English and German; the other built-in languages show the
// English text.
#include "mbuscontrol/engine/vif_tables.h"

namespace mbus {
namespace {

// Texts of the first VIFE after VIF FBh, row = VIFE & 7Fh.
constexpr TextRow kVIFVarFBRows[128] = {
    TextRowEnDe("Energy 100 [kWh]", "Energie 100 [kWh]"),                          // 00h
    TextRowEnDe("Energy [MWh]", "Energie [MWh]"),                                  // 01h
    TextRowEnDe("Reactive Energy [kVARh]", "Blind Energie [kVARh]"),               // 02h
    TextRowEnDe("Reactive Energy 10 [kVARh]", "Blind Energie 10 [kVARh]"),         // 03h
    TextRowEnDe("Reserved", "Reserviert"),                                         // 04h
    TextRowEnDe("Reserved", "Reserviert"),                                         // 05h
    TextRowEnDe("Reserved", "Reserviert"),                                         // 06h
    TextRowEnDe("Reserved", "Reserviert"),                                         // 07h
    TextRowEnDe("Energy 100 [MJ]", "Energie 100 [MJ]"),                            // 08h
    TextRowEnDe("Energy [GJ]", "Energie [GJ]"),                                    // 09h
    TextRowEnDe("Reserved", "Reserviert"),                                         // 0Ah
    TextRowEnDe("Reserved", "Reserviert"),                                         // 0Bh
    TextRowEnDe("Energy 100 [kCal]", "Energie 100 [kCal]"),                        // 0Ch
    TextRowEnDe("Energy [MCal]", "Energie [MCal]"),                                // 0Dh
    TextRowEnDe("Energy 10 [MCal]", "Energie 10 [MCal]"),                          // 0Eh
    TextRowEnDe("Energy 100 [MCal]", "Energie 100 [MCal]"),                        // 0Fh
    TextRowEnDe("Volume 100 [m3]", "Volumen 100 [m3]"),                            // 10h
    TextRowEnDe("Volume 1000 [m3]", "Volumen 1000 [m3]"),                          // 11h
    TextRowEnDe("Reserved", "Reserviert"),                                         // 12h
    TextRowEnDe("Reserved", "Reserviert"),                                         // 13h
    TextRowEnDe("Reserved", "Reserviert"),                                         // 14h
    TextRowEnDe("Reserved", "Reserviert"),                                         // 15h
    TextRowEnDe("Reserved", "Reserviert"),                                         // 16h
    TextRowEnDe("Reserved", "Reserviert"),                                         // 17h
    TextRowEnDe("Mass 100 [t]", "Masse 100 [t]"),                                  // 18h
    TextRowEnDe("Mass [kt]", "Masse [kt]"),                                        // 19h
    TextRowEnDe("Reserved", "Reserviert"),                                         // 1Ah
    TextRowEnDe("Reserved", "Reserviert"),                                         // 1Bh
    TextRowEnDe("Reserved", "Reserviert"),                                         // 1Ch
    TextRowEnDe("Reserved", "Reserviert"),                                         // 1Dh
    TextRowEnDe("Reserved", "Reserviert"),                                         // 1Eh
    TextRowEnDe("Reserved", "Reserviert"),                                         // 1Fh
    TextRowEnDe("Reserved", "Reserviert"),                                         // 20h
    TextRowEnDe("Volume 0.1 [feet3]", "Volumen 0,1 [feet3]"),                      // 21h
    TextRowEnDe("Volume 0.1 [american gallon]", "Volumen 0,1 [american gallon]"),  // 22h
    TextRowEnDe("Volume [american gallon]", "Volumen [american gallon]"),          // 23h
    TextRowEnDe("Volume Flow 0.001 [american gallon/m]",
                "Durchfluss 0,001 [american gallon/m]"),                               // 24h
    TextRowEnDe("Volume Flow [american gallon/m]", "Durchfluss [american gallon/m]"),  // 25h
    TextRowEnDe("Volume Flow [american gallon/h]", "Durchfluss [american gallon/h]"),  // 26h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 27h
    TextRowEnDe("Power 100 [kW]", "Leistung 100 [kW]"),                                // 28h
    TextRowEnDe("Power [MW]", "Leistung [MW]"),                                        // 29h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 2Ah
    TextRowEnDe("Reserved", "Reserviert"),                                             // 2Bh
    TextRowEnDe("Reserved", "Reserviert"),                                             // 2Ch
    TextRowEnDe("Reserved", "Reserviert"),                                             // 2Dh
    TextRowEnDe("Reserved", "Reserviert"),                                             // 2Eh
    TextRowEnDe("Reserved", "Reserviert"),                                             // 2Fh
    TextRowEnDe("Power 100 [MJ/h]", "Leistung 100 [MJ/h]"),                            // 30h
    TextRowEnDe("Power [GJ/h]", "Leistung [GJ/h]"),                                    // 31h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 32h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 33h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 34h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 35h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 36h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 37h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 38h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 39h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 3Ah
    TextRowEnDe("Reserved", "Reserviert"),                                             // 3Bh
    TextRowEnDe("Reserved", "Reserviert"),                                             // 3Ch
    TextRowEnDe("Reserved", "Reserviert"),                                             // 3Dh
    TextRowEnDe("Reserved", "Reserviert"),                                             // 3Eh
    TextRowEnDe("Reserved", "Reserviert"),                                             // 3Fh
    TextRowEnDe("Reserved", "Reserviert"),                                             // 40h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 41h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 42h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 43h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 44h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 45h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 46h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 47h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 48h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 49h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 4Ah
    TextRowEnDe("Reserved", "Reserviert"),                                             // 4Bh
    TextRowEnDe("Reserved", "Reserviert"),                                             // 4Ch
    TextRowEnDe("Reserved", "Reserviert"),                                             // 4Dh
    TextRowEnDe("Reserved", "Reserviert"),                                             // 4Eh
    TextRowEnDe("Reserved", "Reserviert"),                                             // 4Fh
    TextRowEnDe("Reserved", "Reserviert"),                                             // 50h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 51h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 52h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 53h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 54h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 55h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 56h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 57h
    TextRowEnDe("Flow Temperature [m°F]", "Vorlauftemperatur [m°F]"),                  // 58h
    TextRowEnDe("Flow Temperature 10 [m°F]", "Vorlauftemperatur 10 [m°F]"),            // 59h
    TextRowEnDe("Flow Temperature 100 [m°F]", "Vorlauftemperatur 100 [m°F]"),          // 5Ah
    TextRowEnDe("Flow Temperature [°F]", "Vorlauftemperatur [°F]"),                    // 5Bh
    TextRowEnDe("Return Temperature [m°F]", "Rücklauftemperatur [m°F]"),               // 5Ch
    TextRowEnDe("Return Temperature 10 [m°F]", "Rücklauftemperatur 10 [m°F]"),         // 5Dh
    TextRowEnDe("Return Temperature 100 [m°F]", "Rücklauftemperatur 100 [m°F]"),       // 5Eh
    TextRowEnDe("Return Temperature [°F]", "Rücklauftemperatur [°F]"),                 // 5Fh
    TextRowEnDe("Temperature Difference [m°F]", "Temperaturdifferenz [m°F]"),          // 60h
    TextRowEnDe("Temperature Difference 10 [m°F]", "Temperaturdifferenz 10 [m°F]"),    // 61h
    TextRowEnDe("Temperature Difference 100 [m°F]", "Temperaturdifferenz 100 [m°F]"),  // 62h
    TextRowEnDe("Temperature Difference [°F]", "Temperaturdifferenz [°F]"),            // 63h
    TextRowEnDe("External Temperature [m°F]", "Außentemperatur [m°F]"),                // 64h
    TextRowEnDe("External Temperature 10 [m°F]", "Außentemperatur 10 [m°F]"),          // 65h
    TextRowEnDe("External Temperature 100 [m°F]", "Außentemperatur 100 [m°F]"),        // 66h
    TextRowEnDe("External Temperature [°F]", "Außentemperatur [°F]"),                  // 67h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 68h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 69h
    TextRowEnDe("Reserved", "Reserviert"),                                             // 6Ah
    TextRowEnDe("Reserved", "Reserviert"),                                             // 6Bh
    TextRowEnDe("Reserved", "Reserviert"),                                             // 6Ch
    TextRowEnDe("Reserved", "Reserviert"),                                             // 6Dh
    TextRowEnDe("Reserved", "Reserviert"),                                             // 6Eh
    TextRowEnDe("Reserved", "Reserviert"),                                             // 6Fh
    TextRowEnDe("Cold / Warm Temperature Limit [m°F]",
                "Kalt / Warm Temperatur Grenze [m°F]"),  // 70h
    TextRowEnDe("Cold / Warm Temperature Limit 10 [m°F]",
                "Kalt / Warm Temperatur Grenze 10 [m°F]"),  // 71h
    TextRowEnDe("Cold / Warm Temperature Limit 100 [m°F]",
                "Kalt / Warm Temperatur Grenze 100 [m°F]"),                                   // 72h
    TextRowEnDe("Cold / Warm Temperature Limit [°F]", "Kalt / Warm Temperatur Grenze [°F]"),  // 73h
    TextRowEnDe("Cold / Warm Temperature Limit [m°C]",
                "Kalt / Warm Temperatur Grenze [m°C]"),  // 74h
    TextRowEnDe("Cold / Warm Temperature Limit 10 [m°C]",
                "Kalt / Warm Temperatur Grenze 10 [m°C]"),  // 75h
    TextRowEnDe("Cold / Warm Temperature Limit 100 [m°C]",
                "Kalt / Warm Temperatur Grenze 100 [m°C]"),                                   // 76h
    TextRowEnDe("Cold / Warm Temperature Limit [°C]", "Kalt / Warm Temperatur Grenze [°C]"),  // 77h
    TextRowEnDe("Cumulation Count Max. Power [mW]",
                "Aufsummierte Zählrate Max. Leistung [mW]"),  // 78h
    TextRowEnDe("Cumulation Count Max. Power 10 [mW]",
                "Aufsummierte Zählrate Max. Leistung 10 [mW]"),  // 79h
    TextRowEnDe("Cumulation Count Max. Power 100 [mW]",
                "Aufsummierte Zählrate Max. Leistung 100 [mW]"),  // 7Ah
    TextRowEnDe("Cumulation Count Max. Power [W]",
                "Aufsummierte Zählrate Max. Leistung [W]"),  // 7Bh
    TextRowEnDe("Cumulation Count Max. Power 10 [W]",
                "Aufsummierte Zählrate Max. Leistung 10 [W]"),  // 7Ch
    TextRowEnDe("Cumulation Count Max. Power 100 [W]",
                "Aufsummierte Zählrate Max. Leistung 100 [W]"),  // 7Dh
    TextRowEnDe("Cumulation Count Max. Power [kW]",
                "Aufsummierte Zählrate Max. Leistung [kW]"),  // 7Eh
    TextRowEnDe("Cumulation Count Max. Power 10 [kW]",
                "Aufsummierte Zählrate Max. Leistung 10 [kW]"),  // 7Fh
};

// One slot per row, 128 like kVIFVarFBRows and indexed the same way, by VIFE & 7Fh. As an array of
// atomics with static storage it starts zero-initialised, so every slot holds nullptr until a text
// is stored.
std::atomic<const char*> vifVarFbUser[128];

}  // namespace

// Because of constinit the table must be initialised at compile time, so it is already complete
// before any dynamic initialiser in another file reads it. It ties the 128 built-in rows to the
// matching user slots.
constinit TextTable MBL7_VIFVarFB{kVIFVarFBRows, 128, 55, 54, nullptr, vifVarFbUser};

}  // namespace mbus
