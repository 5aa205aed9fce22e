#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The daily log: one text file per day in DBPath & "LOG" & MandantSuffix, named by the date
// ("yymmdd") and "ed.log", one line "dd.mm.yy hh:nn:ss " TAB text CR LF per call, Windows-1252.
// Every call opens, appends and closes the file; nothing here ever fails to its caller.
namespace orvo {

// Appends `text` to the log as one line: control characters other than TAB become blanks.
// An empty suffix stands for "ed.log"; with `mitDatum` the file name starts with the current
// date formatted with `fmt`.
void LogSchreiben(std::string_view text, std::string_view suffix = "", bool mitDatum = true,
                  std::string_view fmt = "yymmdd");

// Where the lines of the Mandant "1450" go instead of the file: the table OrvoLOG of its base
// database. The database layer installs a writer that returns true when it stored the line;
// without one, or when it returns false, the line goes to the daily file. An empty function
// removes the writer.
void SetLogTabellenSchreiber(std::function<bool(std::string_view text)> writer);

// LogSchreiben, but only while detailed logging (LogSchalter[0]) is on.
void LogSchreibenAdmin(std::string_view text, std::string_view suffix = "", bool mitDatum = true);

// Appends `text` and CR LF to a file (created when missing); on failure LetzterFehler is
// "Fehler beim speichern : " & path & " Error=" & the error text.
void TextAnDateiAnhaengen(std::string_view path, std::string_view text);

// Appends `text` and CR LF (nothing for an empty text) after deleting the file when `neu`.
// 0 on success; -1 no free file number, -2 open failed, -3 write or close failed, with the
// error text in LetzterFehler.
int16_t TextInDateiSchreiben(std::string_view path, std::string_view text, bool neu);

}  // namespace orvo
