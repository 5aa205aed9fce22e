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

// ErzeugeExportDatei: `lastSend` is the field "Last Send : " (Text10(9)), a day text; the
// period runs from the day after it up to today (the grid loader's range), and nothing is due
// when that day is today. The collector record is refreshed (ADO_Tolv_GetInfoAll; Mandant
// 1450: ADO_Tolv_GetZaehlerMaxTm), the grid filled by ADO_RohdatenInGridLaden and written by
// ExportGridSchreiben. Each outcome goes to the daily log, to `grid1Zeile` (the date and time
// directly followed by the message, for the main window's log grid) and, but for the start
// line, to `txtMasterMail` (date and time, TAB, message, CR). Only after a successful write
// do ftpExportLastSendTag (Orvo.INI) and `lastSend` take yesterday. No message box is shown.
// Result: 0 when the routine ran to its end (also with nothing due or a reported failure);
// -1 when `lastSend` is no date or an error interrupted it ("Fehler in ErzeugeExportDatei : "
// in the log, the text in LetzterFehler).
int32_t ErzeugeExportDatei(std::string& lastSend, std::string& txtMasterMail,
                           const std::function<void(const std::string&)>& grid1Zeile);

}  // namespace orvo
