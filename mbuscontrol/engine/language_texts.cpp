// Medium names, fixed-data status and unit texts and the serial and receive messages, in the
// eight built-in languages (UTF-8).
#include "mbuscontrol/engine/language_texts.h"

namespace mbus {

// Starts at 0. Every row below lists its eight texts as English, German, French, Portuguese,
// Russian, Italian, Slovenian, Swedish, so column 0 holds the English text. As a std::atomic, it
// can be stored by one thread and loaded by another without a data race.
std::atomic<int> MBusLanguage{0};

namespace {

// Medium names use '_' for blanks (a container's names are stored the same way).
constexpr TextRow kMediumFixRows[16] = {
    TextRow{{"Other", "Undefiniert", "Indéfini", "Outro", "Другое", "Altro", "Ostali",
             "Odefinierad"}},                                                       // 00h
    TextRow{{"Oil", "Öl", "Fuel", "Óleo", "Масло", "Carburante", "Olje", "Olja"}},  // 01h
    TextRow{{"Electricity", "Elektrizität", "Electricité", "Eletricidade", "Электричество",
             "Elettricita", "Elektrika", "Elektricitet"}},                                   // 02h
    TextRow{{"Gas", "Gas", "Gaz", "Gás", "Газ", "Gas", "Plin", "Gas"}},                      // 03h
    TextRow{{"Heat", "Wärme", "Chaleur", "Calor", "Жара", "Calore", "Ogrevanje", "Värme"}},  // 04h
    TextRow{{"Steam", "Dampf", "Vapeur", "Vapor", "Пар", "Vapore", "Para", "Ånga"}},         // 05h
    TextRow{{"Hot_Water", "Heiß_Wasser", "Eau_chaude", "Água_quente", "Тепло_Вода", "Acqua_Calda",
             "Vroča_voda", "Varmvatten"}},                                           // 06h
    TextRow{{"Water", "Wasser", "Eau", "Água", "Вода", "Acqua", "Voda", "Vatten"}},  // 07h
    TextRow{{"Heat_Cost_Alloc.", "Heizkostenvert.", "Répartiteur_de_chauffage",
             "Alloc._custo_calor", "Жара_Цена_раздатчик", "Misuratore_calore",
             "Delilnik_stroškov_ogrevanja", "Radiatormätare"}},  // 08h
    TextRow{{"Reserved", "Reserviert", "Réservé", "Reservado", "Зарезервировано", "Riservato",
             "Rezervirano", "Reserverad"}},  // 09h
    TextRow{
        {"Gas_M2", "Gas_M2", "Gaz_M2", "Gás_M2", "Газ_M2", "Gas_M2", "Plin_M2", "Gas_M2"}},  // 0Ah
    TextRow{{"Heat_M2", "Wärme_M2", "Chaleur_M2", "Calor_M2", "Жара_M2", "Calore_M2",
             "Ogrevanje_M2", "Värme_M2"}},  // 0Bh
    TextRow{{"Hot_Water_M2", "Heiß_Wasser_M2", "Eau_chaude_M2", "Água_quente_M2", "Тепло_Вода_M2",
             "Acqua_Calda_M2", "Vroča_voda_M2", "Varmvatten_M2"}},  // 0Ch
    TextRow{{"Water_M2", "Wasser_M2", "Eau_M2", "Água_M2", "Вода_M2", "Acqua_M2", "Voda_M2",
             "Vatten_M2"}},  // 0Dh
    TextRow{{"Heat_Cost_Alloc._M2", "Heizkostenvert._M2", "Répartiteur_de_chauffage_M2",
             "Alloc._custo_calor_M2", "Жара_Цена_раздатчик_M2", "Misuratore_calore_M2",
             "Delilnik stroškov ogrev._M2", "Radiatormätare_M2"}},  // 0Eh
    TextRow{{"Reserved", "Reserviert", "Réservé", "Reservado", "Зарезервировано", "Riservato",
             "Rezervirano", "Reserverad"}},  // 0Fh
};

// Indexed 00h to 1Fh. Rows 00h to 03h, 05h, 07h and 08h read as in the fixed table, whose 0Ah to
// 0Eh instead repeat 03h, 04h, 06h, 07h and 08h with _M2 appended. Here heat has an outlet row
// (04h) and an inlet row (0Ch), and cooling likewise (0Ah, 0Bh). Row 06h reads Warm_Water, while
// hot, cold and dual water sit at 15h, 16h and 17h. Row 0Fh reads Unknown, and 10h to 14h and 1Ah
// to 1Fh read Reserved.
constexpr TextRow kMediumVarRows[32] = {
    TextRow{{"Other", "Undefiniert", "Indéfini", "Outro", "Другое", "Altro", "Ostali",
             "Odefinierad"}},                                                       // 00h
    TextRow{{"Oil", "Öl", "Fuel", "Óleo", "Масло", "Carburante", "Olje", "Olja"}},  // 01h
    TextRow{{"Electricity", "Elektrizität", "Electricité", "Eletricidade", "Электричество",
             "Elettricita", "Elektrika", "Elektricitet"}},               // 02h
    TextRow{{"Gas", "Gas", "Gaz", "Gás", "Газ", "Gas", "Plin", "Gas"}},  // 03h
    TextRow{{"Heat_(outlet)", "Wärme_(Rücklauf)", "Chaleur_(retour)", "Calor_(tomada)",
             "Жара_(выход)", "Calore_(uscita)", "Ogrevanje_(povratek)", "Värme_(retur)"}},  // 04h
    TextRow{{"Steam", "Dampf", "Vapeur", "Vapor", "Пар", "Vapore", "Para", "Ånga"}},        // 05h
    TextRow{{"Warm_Water", "Warm_Wasser", "Eau_chaude", "Água_morno", "Тепло_Вода", "Acqua_Calda",
             "Topla_voda", "Varmvatten"}},                                           // 06h
    TextRow{{"Water", "Wasser", "Eau", "Água", "Вода", "Acqua", "Voda", "Vatten"}},  // 07h
    TextRow{{"Heat_Cost_Alloc.", "Heizkostenvert.", "Répartiteur_de_chauffage",
             "Alloc._custo_calor", "Жара_Цена_раздатчик", "Misuratore_calore",
             "Delilnik_stroškov_ogrevanja", "Radiatormätare"}},  // 08h
    TextRow{{"Compressed_Air", "Druckluft", "Air_comprimé", "Ar_comprimido", "обжатие_воздух",
             "Aria compressa", "Komprimiran_zrak", "Tryckluft"}},  // 09h
    TextRow{{"Cooling_(outlet)", "Kühlung_(Rücklauf)", "Refroidissement_(retour)",
             "Esfriando_(tomada)", "Охлаждать_(выход)", "Raffreddamento_(uscita)",
             "Hlajenje_(povratek)", "Kyla_(retur)"}},  // 0Ah
    TextRow{{"Cooling_(inlet)", "Kühlung_(Vorlauf)", "Refroidissement_(avance)",
             "Esfriando_(entrada)", "Охлаждать_(вход)", "Raffreddamento_(ingresso)",
             "Hlajenje_(dovod)", "Kyla_(framledning)"}},  // 0Bh
    TextRow{{"Heat_(inlet)", "Wärme_(Vorlauf)", "Chaleur_(avance)", "Calor_(entrada)",
             "Жара_(вход)", "Calore_(ingresso)", "Ogrevanje_(dovod)",
             "Värme_(framledning)"}},  // 0Ch
    TextRow{{"Heat/Cooling", "Wärme/Kühlung", "Chaleur/Refroidissement", "Calor/Esfriando",
             "Жара/Охлаждать", "Condizionamento", "Ogrevanje/Hlajenje", "Värme/kyla"}},  // 0Dh
    TextRow{{"Bus/System", "Bus/System", "Bus/Système", "Bus/Sistema", "Система/Шины", "Bus/System",
             "Bus/Sistem", "Bus/System"}},  // 0Eh
    TextRow{{"Unknown", "Unbekannt", "Inconnu", "Desconhecido", "Неизвестно", "Sconosciuto",
             "Nepoznan", "Obekant"}},  // 0Fh
    TextRow{{"Reserved", "Reserviert", "Réservé", "Reservado", "Зарезервировано", "Riservato",
             "Rezervirano", "Reserverad"}},  // 10h
    TextRow{{"Reserved", "Reserviert", "Réservé", "Reservado", "Зарезервировано", "Riservato",
             "Rezervirano", "Reserverad"}},  // 11h
    TextRow{{"Reserved", "Reserviert", "Réservé", "Reservado", "Зарезервировано", "Riservato",
             "Rezervirano", "Reserverad"}},  // 12h
    TextRow{{"Reserved", "Reserviert", "Réservé", "Reservado", "Зарезервировано", "Riservato",
             "Rezervirano", "Reserverad"}},  // 13h
    TextRow{{"Reserved", "Reserviert", "Réservé", "Reservado", "Зарезервировано", "Riservato",
             "Rezervirano", "Reserverad"}},  // 14h
    TextRow{{"Hot_Water", "Heiß_Wasser", "Eau_chaude", "Água_quente", "Горяче_Вода", "Acqua_Calda",
             "Vroča_voda", "Hetvatten"}},  // 15h
    TextRow{{"Cold_Water", "Kalt_Wasser", "Eau_froide", "Água_fria", "Холодно_Вода", "Acqua_Frigo",
             "Hladna_voda", "Kallvatten"}},  // 16h
    TextRow{{"Dual_Water", "Heiß/Kalt_Wasser", "Eau_chaude/froide", "Água_quente/fria",
             "Двойно_Вода", "Acqua_Calda/Frigo", "Vroča/Hladna_voda", "Het-/kallvatten"}},  // 17h
    TextRow{{"Pressure", "Druck", "Pression", "Pressão", "Давление", "Pressione", "Tlak",
             "Tryck"}},  // 18h
    TextRow{{"A/D_Converter", "A/D_Umsetzer", "Convertisseur_A/N", "Conversor_A/D", "С/Ц_Конвертер",
             "A/D_Converter", "A/D_pretvornik", "A/D-omvandlare"}},  // 19h
    TextRow{{"Reserved", "Reserviert", "Réservé", "Reservado", "Зарезервировано", "Riservato",
             "Rezervirano", "Reserverad"}},  // 1Ah
    TextRow{{"Reserved", "Reserviert", "Réservé", "Reservado", "Зарезервировано", "Riservato",
             "Rezervirano", "Reserverad"}},  // 1Bh
    TextRow{{"Reserved", "Reserviert", "Réservé", "Reservado", "Зарезервировано", "Riservato",
             "Rezervirano", "Reserverad"}},  // 1Ch
    TextRow{{"Reserved", "Reserviert", "Réservé", "Reservado", "Зарезервировано", "Riservato",
             "Rezervirano", "Reserverad"}},  // 1Dh
    TextRow{{"Reserved", "Reserviert", "Réservé", "Reservado", "Зарезервировано", "Riservato",
             "Rezervirano", "Reserverad"}},  // 1Eh
    TextRow{{"Reserved", "Reserviert", "Réservé", "Reservado", "Зарезервировано", "Riservato",
             "Rezervirano", "Reserverad"}},  // 1Fh
};

// Rows 00h and 01h both read not used, 02h to 04h name low power and permanent and temporary
// errors, and 05h to 07h read Specific with their own row number. Only the German and Portuguese
// columns have their own words; the French, Russian, Italian, Slovenian and Swedish columns repeat
// the English text.
constexpr TextRow kFixStatusRows[8] = {
    TextRow{{"not used", "unbenutzt", "not used", "não usado", "not used", "not used", "not used",
             "not used"}},  // 00h
    TextRow{{"not used", "unbenutzt", "not used", "não usado", "not used", "not used", "not used",
             "not used"}},  // 01h
    TextRow{{"Power Low", "Batterie leer", "Power Low", "Potência baixa", "Power Low", "Power Low",
             "Power Low", "Power Low"}},  // 02h
    TextRow{{"Permanent error", "Permanenter Fehler", "Permanent error", "Erro permanente",
             "Permanent error", "Permanent error", "Permanent error", "Permanent error"}},  // 03h
    TextRow{{"Temporary error", "Zeitweiser Fehler", "Temporary error", "Erro provisório",
             "Temporary error", "Temporary error", "Temporary error", "Temporary error"}},  // 04h
    TextRow{{"Specific 5", "Spezifisch 5", "Specific 5", "Específico 5", "Specific 5", "Specific 5",
             "Specific 5", "Specific 5"}},  // 05h
    TextRow{{"Specific 6", "Spezifisch 6", "Specific 6", "Específico 6", "Specific 6", "Specific 6",
             "Specific 6", "Specific 6"}},  // 06h
    TextRow{{"Specific 7", "Spezifisch 7", "Specific 7", "Específico 7", "Specific 7", "Specific 7",
             "Specific 7", "Specific 7"}},  // 07h
};

// 64 rows cover every six-bit code, 00h to 3Fh. From 02h to 37h each base unit takes three rows
// (plain, times 10, times 100), so base unit k, counting Wh as 0, starts at 02h + 3k: kWh (k = 1)
// at 05h, kJ (k = 3) at 0Bh, and 0Ah reads 100 [MWh]. TextRowAll builds each of those rows from
// one text. Row 38h's "[m°C]" is five characters but six UTF-8 bytes. In 3Ah to 3Dh the Russian,
// Slovenian and Swedish columns read Reserved in English.
constexpr TextRow kFixUnitsRows[64] = {
    TextRow{{"[h,m,s]", "[h,m,s]", "[h,m,s]", "[h,m,s]", "[h,m,s]", "[h,m,s]", "[h,m,s]",
             "[h,m,s]"}},  // 00h
    TextRow{{"[D,M,Y]", "[T,M,J]", "[J,M,A]", "[D,M,A]", "[D,M,Y]", "[D,M,Y]", "[D,M,Y]",
             "[D,M,Y]"}},                                               // 01h
    TextRowAll("[Wh]"),                                                 // 02h
    TextRowAll("10 [Wh]"),                                              // 03h
    TextRowAll("100 [Wh]"),                                             // 04h
    TextRowAll("[kWh]"),                                                // 05h
    TextRowAll("10 [kWh]"),                                             // 06h
    TextRowAll("100 [kWh]"),                                            // 07h
    TextRowAll("[MWh]"),                                                // 08h
    TextRowAll("10 [MWh]"),                                             // 09h
    TextRowAll("100 [MWh]"),                                            // 0Ah
    TextRowAll("[kJ]"),                                                 // 0Bh
    TextRowAll("10 [kJ]"),                                              // 0Ch
    TextRowAll("100 [kJ]"),                                             // 0Dh
    TextRowAll("[MJ]"),                                                 // 0Eh
    TextRowAll("10 [MJ]"),                                              // 0Fh
    TextRowAll("100 [MJ]"),                                             // 10h
    TextRowAll("[GJ]"),                                                 // 11h
    TextRowAll("10 [GJ]"),                                              // 12h
    TextRowAll("100 [GJ]"),                                             // 13h
    TextRowAll("[W]"),                                                  // 14h
    TextRowAll("10 [W]"),                                               // 15h
    TextRowAll("100 [W]"),                                              // 16h
    TextRowAll("[kW]"),                                                 // 17h
    TextRowAll("10 [kW]"),                                              // 18h
    TextRowAll("100 [kW]"),                                             // 19h
    TextRowAll("[MW]"),                                                 // 1Ah
    TextRowAll("10 [MW]"),                                              // 1Bh
    TextRowAll("100 [MW]"),                                             // 1Ch
    TextRowAll("[kJ/h]"),                                               // 1Dh
    TextRowAll("10 [kJ/h]"),                                            // 1Eh
    TextRowAll("100 [kJ/h]"),                                           // 1Fh
    TextRowAll("[MJ/h]"),                                               // 20h
    TextRowAll("10 [MJ/h]"),                                            // 21h
    TextRowAll("100 [MJ/h]"),                                           // 22h
    TextRowAll("[GJ/h]"),                                               // 23h
    TextRowAll("10 [GJ/h]"),                                            // 24h
    TextRowAll("100 [GJ/h]"),                                           // 25h
    TextRowAll("[ml]"),                                                 // 26h
    TextRowAll("10 [ml]"),                                              // 27h
    TextRowAll("100 [ml]"),                                             // 28h
    TextRowAll("[l]"),                                                  // 29h
    TextRowAll("10 [l]"),                                               // 2Ah
    TextRowAll("100 [l]"),                                              // 2Bh
    TextRowAll("[m3]"),                                                 // 2Ch
    TextRowAll("10 [m3]"),                                              // 2Dh
    TextRowAll("100 [m3]"),                                             // 2Eh
    TextRowAll("[ml/h]"),                                               // 2Fh
    TextRowAll("10 [ml/h]"),                                            // 30h
    TextRowAll("100 [ml/h]"),                                           // 31h
    TextRowAll("[l/h]"),                                                // 32h
    TextRowAll("10 [l/h]"),                                             // 33h
    TextRowAll("100 [l/h]"),                                            // 34h
    TextRowAll("[m3/h]"),                                               // 35h
    TextRowAll("10 [m3/h]"),                                            // 36h
    TextRowAll("100 [m3/h]"),                                           // 37h
    TextRowAll("[m°C]"),                                                // 38h
    TextRow{{"HCA", "HKV", "RDC", "ACC", "HCA", "HCA", "HCA", "HCA"}},  // 39h
    TextRow{{"Reserved", "Reserviert", "Réservé", "Reservado", "Reserved", "Riservato", "Reserved",
             "Reserved"}},  // 3Ah
    TextRow{{"Reserved", "Reserviert", "Réservé", "Reservado", "Reserved", "Riservato", "Reserved",
             "Reserved"}},  // 3Bh
    TextRow{{"Reserved", "Reserviert", "Réservé", "Reservado", "Reserved", "Riservato", "Reserved",
             "Reserved"}},  // 3Ch
    TextRow{{"Reserved", "Reserviert", "Réservé", "Reservado", "Reserved", "Riservato", "Reserved",
             "Reserved"}},  // 3Dh
    TextRow{{"historic", "historisch", "historique", "histórico", "historic", "historic",
             "historic", "historic"}},  // 3Eh
    TextRow{{"No unit", "Keine Einheit", "Pas de unité", "Nenhuma unidade", "No unit", "No unit",
             "No unit", "No unit"}},  // 3Fh
};

// Lines end in a line feed; the system error code follows the last line's blank.
constexpr TextRow kPortOpenRows[1] = {
    TextRow{{"Unable to open COM-Port.\nIt could be in use by another\nprocess or is not "
             "available.\nError-Code: ",
             "Die COM-Schnittstelle konnte nicht geöffnet werden,\nweil sie entweder von einem "
             "anderen Programm\nbenutzt wird oder nicht verfügbar ist.\nFehler-Code: ",
             "L'interface sérielle ne peut pas être ouvert ! Peut-être,\nelle est utilisée par un "
             "autre programme ?\nCode d'erreur: ",
             "Habilitar abrir porta serial!\nEla pode estar em uso para outro programa.\nCódigo de "
             "erro: ",
             "Unable to open COM-Port.\nIt could be in use by another\nprocess or is not "
             "available.\nError-Code: ",
             "Unable to open COM-Port.\nIt could be in use by another\nprocess or is not "
             "available.\nError-Code: ",
             "Unable to open COM-Port.\nIt could be in use by another\nprocess or is not "
             "available.\nError-Code: ",
             "Unable to open COM-Port.\nIt could be in use by another\nprocess or is not "
             "available.\nError-Code: "}},
};

// Indexed 0 to 7. Row 0 reports that getting the DCB failed. Rows 1 to 6 each name one rejected
// setting: baud rate, byte size, stop bits, parity, RTS and DTR. Row 7 reports that the
// communication parameters could not be set. German, French and Portuguese are translated, and the
// other four foreign columns hold the English text.
constexpr TextRow kPortSettingRows[8] = {
    TextRow{{"Getting DCB failed.", "Ein DCB war nicht verfügbar", "Obtenir le DCB a échoué.",
             "Começando os DCB falham.", "Getting DCB failed.", "Getting DCB failed.",
             "Getting DCB failed.", "Getting DCB failed."}},  // 0
    TextRow{{"Unknown Baudrate", "Baudrate nicht verfügbar", "Débit en baud inconnu",
             "Baudrate desconhecido", "Unknown Baudrate", "Unknown Baudrate", "Unknown Baudrate",
             "Unknown Baudrate"}},  // 1
    TextRow{{"Wrong Byte Size", "Bytegröße nicht verfügbar", "Taille fausse d'octet",
             "Tamanho errado do byte", "Wrong Byte Size", "Wrong Byte Size", "Wrong Byte Size",
             "Wrong Byte Size"}},  // 2
    TextRow{{"Wrong Stopbit Parameter", "Stopbit Option nicht verfügbar",
             "Paramètre faux de stopbit", "Parâmetro errado do bit de batente",
             "Wrong Stopbit Parameter", "Wrong Stopbit Parameter", "Wrong Stopbit Parameter",
             "Wrong Stopbit Parameter"}},  // 3
    TextRow{{"Wrong Parity Parameter", "Parity-Bit Option nicht verfügbar",
             "Paramètre faux de parité", "Parâmetro errado da paridade", "Wrong Parity Parameter",
             "Wrong Parity Parameter", "Wrong Parity Parameter", "Wrong Parity Parameter"}},  // 4
    TextRow{{"Wrong RTS Setting", "RTS Option nicht verfügbar", "Configuration fausse de RTS",
             "Ajuste Errado de RTS", "Wrong RTS Setting", "Wrong RTS Setting", "Wrong RTS Setting",
             "Wrong RTS Setting"}},  // 5
    TextRow{{"Wrong DTR Setting", "DTR Option nicht verfügbar", "Configuration fausse de DTR",
             "Ajuste Errado de DTR", "Wrong DTR Setting", "Wrong DTR Setting", "Wrong DTR Setting",
             "Wrong DTR Setting"}},  // 6
    TextRow{{"Unable to set Communication Parameter", "COM-Parameter konnten nicht gesetzt werden",
             "Incapable de faire le paramètre de transmission",
             "Incapaz de ajustar o parâmetro de uma comunicação",
             "Unable to set Communication Parameter", "Unable to set Communication Parameter",
             "Unable to set Communication Parameter",
             "Unable to set Communication Parameter"}},  // 7
};

// Rows 0 to 8 each end in a comma and a blank, so several can follow one another in one text: row
// 0 then row 2 gives "Timeout, Checksum, ". Row 9 ends without that separator. Row 8 reads UART in
// every language. German, French and Portuguese are translated, and the remaining columns hold
// English.
constexpr TextRow kReceiveErrorRows[10] = {
    TextRow{{"Timeout, ", "Antwortzeit, ", "Temps dehors, ", "Intervalo de parada, ", "Timeout, ",
             "Timeout, ", "Timeout, ", "Timeout, "}},  // 0
    TextRow{{"Parity, ", "Parität, ", "Parité, ", "Paridade, ", "Parity, ", "Parity, ", "Parity, ",
             "Parity, "}},  // 1
    TextRow{{"Checksum, ", "Kontrollziffer, ", "Total de contrôle, ", "Soma de controle, ",
             "Checksum, ", "Checksum, ", "Checksum, ", "Checksum, "}},  // 2
    TextRow{{"Startsign, ", "Startzeichen, ", "Bit de départ, ", "Comece o sinal, ", "Startsign, ",
             "Startsign, ", "Startsign, ", "Startsign, "}},  // 3
    TextRow{{"Lengthbyte, ", "Längenzeichen, ", "Octet de longueur, ", "Byte do comprimento, ",
             "Lengthbyte, ", "Lengthbyte, ", "Lengthbyte, ", "Lengthbyte, "}},  // 4
    TextRow{{"Stopsign, ", "Stopzeichen, ", "Bit d'arrèt, ", "Pare o sinal, ", "Stopsign, ",
             "Stopsign, ", "Stopsign, ", "Stopsign, "}},  // 5
    TextRow{{"Collision, ", "Kollision, ", "Collision, ", "Colisão, ", "Collision, ", "Collision, ",
             "Collision, ", "Collision, "}},  // 6
    TextRow{{"Frame, ", "Rahmen, ", "Cadre, ", "Quadro, ", "Frame, ", "Frame, ", "Frame, ",
             "Frame, "}},                                                                       // 7
    TextRow{{"UART, ", "UART, ", "UART, ", "UART, ", "UART, ", "UART, ", "UART, ", "UART, "}},  // 8
    TextRow{{"No ERROR found", "Kein Fehler", "Aucune ERREUR trouvée", "Nenhum ERRO encontrou",
             "No ERROR found", "No ERROR found", "No ERROR found", "No ERROR found"}},  // 9
};
// One width per row of kReceiveErrorRows. The 25s fall on rows 0, 4 and 9, the only rows with a
// text over 20 UTF-8 bytes: "Intervalo de parada, " and "Byte do comprimento, " are 21 bytes, and
// "Aucune ERREUR trouvée" is 22 with its two-byte é. Every other row stays within 20; row 2's
// "Total de contrôle, " reaches exactly 20 through its two-byte ô.
constexpr int kReceiveErrorWidths[10] = {25, 20, 20, 20, 25, 20, 20, 20, 20, 25};

// One atomic slot per row of the matching table below (16, 32, 8, 64, 1, 8 and 10). With static
// storage they start as null pointers, and as atomics one thread can store a pointer in a slot
// while another loads it.
std::atomic<const char*> mediumFixUser[16];
std::atomic<const char*> mediumVarUser[32];
std::atomic<const char*> fixStatusUser[8];
std::atomic<const char*> fixUnitsUser[64];
std::atomic<const char*> portOpenUser[1];
std::atomic<const char*> portSettingUser[8];
std::atomic<const char*> receiveErrorUser[10];

}  // namespace

// Each table takes its row array, a row count equal to that array's size, two further numbers, an
// optional width array and the slot array of the same length. constinit makes initialization a
// compile-time constant one, so dynamic initializers in other translation units already find these
// tables set up, with no order between them to keep.
constinit TextTable MBL7_MediumFix{kMediumFixRows, 16, 30, 29, nullptr, mediumFixUser};
// Twice the rows of MBL7_MediumFix, with the same two further numbers, 30 and 29.
constinit TextTable MBL7_MediumVar{kMediumVarRows, 32, 30, 29, nullptr, mediumVarUser};
constinit TextTable MBL7_FixStatus{kFixStatusRows, 8, 20, 19, nullptr, fixStatusUser};
// Here the two further numbers are 20 and 14; in every other table except ReceiveErrorWords they
// differ by one.
constinit TextTable MBL7_FixUnits{kFixUnitsRows, 64, 20, 14, nullptr, fixUnitsUser};
constinit TextTable PortOpenMessage{kPortOpenRows, 1, 200, 199, nullptr, portOpenUser};
constinit TextTable PortSettingMessages{kPortSettingRows, 8, 50, 49, nullptr, portSettingUser};
// The only table given a width array, and its third argument, 25, equals the largest entry of
// kReceiveErrorWidths.
constinit TextTable ReceiveErrorWords{kReceiveErrorRows, 10, 25, 19, kReceiveErrorWidths,
                                      receiveErrorUser};

}  // namespace mbus
