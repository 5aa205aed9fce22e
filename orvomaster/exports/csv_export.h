#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform::ui {
class FlexGrid;
}

// The CSV export of the selected collector (AktTolv) for its customer's FTP server: the
// quarter-hour raw values of every whole day after the last day sent up to yesterday, in one
// file of the export folder FtpExportPfad named after the collector and yesterday.
namespace orvo {

// Writes the rows of an export grid as lines of ";"-ended cells, header row first, in
// Windows-1252 with CR LF, under a temporary name that replaces `path` (a stored path) only
// when complete. Rows after the header without a time in column 0 are left out; a ";" in a
// cell becomes a blank, and so do TAB, CR LF, CR and LF. False with the error text in
// LetzterFehler when the file cannot be written; an earlier file then stays as it was.
bool ExportGridSchreiben(const platform::ui::FlexGrid& grid, const std::string& path);

// The refusals of ErzeugeExportDatei: the field "Last Send : " holds no date (its text
// follows), the export folder is not set.
inline constexpr const char* kLastSendKeinDatum = "Kein gültiges Datum bei Last Send : ";
inline constexpr const char* kKeinExportPfad = "Kein Export-Pfad eingestellt (ftpExportDPath)";

// ErzeugeExportDatei: `lastSend` is the field "Last Send : " (Text10(9)), a day text; the
// period runs from the day after it up to today (the grid loader's range), and nothing is due
// when that day is today. The collector record is refreshed (ADO_Tolv_GetInfoAll; Mandant
// 1450: ADO_Tolv_GetZaehlerMaxTm) and the period loaded by ADO_RohdatenInGridLaden in pieces
// of as many whole days as the grid's top count holds quarter hours, so every quarter hour
// of the period is written once. A piece without counter rows (its counter file read past its
// end without a row in it) is passed; an analog file without rows in a piece leaves its cells
// empty. A piece that cannot be loaded (data not yet read past it, a failing query) is reported
// ("Fehler beim erzeugen ftp-Exportgrid von " with its days) and ends the export: the file then
// holds the pieces before it and is named after the last day of the last piece written. A
// period of empty pieces only is reported the same way with its days and writes no file. Each
// outcome goes to the daily log, to `grid1Zeile` (the date and time directly followed by the
// message, for the main window's log grid) and, but for the start line, to `txtMasterMail`
// (date and time, TAB, message, CR). Only after a successful write do ftpExportLastSendTag
// (Orvo.INI) and `lastSend` take the last day of the file's last piece. No message box is
// shown.
// Result: 0 when the routine ran to its end (also with nothing due or a reported failure);
// -1 when it refused (`lastSend` no date, no export folder) or an error interrupted it
// ("Fehler in ErzeugeExportDatei : " in the log, the text in LetzterFehler); nothing is written
// then.
int32_t ErzeugeExportDatei(std::string& lastSend, std::string& txtMasterMail,
                           const std::function<void(const std::string&)>& grid1Zeile);

}  // namespace orvo
