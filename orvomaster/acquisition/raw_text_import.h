#pragma once

#include <string>

#include "orvomaster/devices/tolv_typ.h"

// The import of recorded device answers: a text file (a log in which a collector's answers
// were written down) scanned for record lines, each stored in the collector's raw table as
// if it had just been read.
namespace orvo {

// Reads the file `pfad` line by line. A line whose first "y" comes before its first "x"
// holds a record: the text from that "y" up to and including that "x", fields separated by
// ";", the record number in field 1 and the record time (the collector's own count) in field
// 2. The record gets the date and time as a new field before field 2 and goes through the
// step of record_answers.h to the raw table of `record` (on rohdaten, rows of memory file 0)
// as a line of collector time (TmBasis and `offset` added), unless a row with its Tm is there
// already. A record that is refused (a time or value that is no number or past the Long
// range, a time more than an hour ahead of the PC clock or not after 01.01.1970 00:00, fewer
// values than inputs, a record number 0 or past the Long range) is skipped with a log line
// naming its line and its own reason, and the import goes on. At the end a message box
// reports the records stored and refused, the lines without data and the lines read. A
// missing file or an unknown table ends the import with LetzterFehler and without message;
// records stored before stay stored.
void ADO_RohdatenAusTextImportieren(const std::string& pfad, TolvTyp& record, double offset);

}  // namespace orvo
