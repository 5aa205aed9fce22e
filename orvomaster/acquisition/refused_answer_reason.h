#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvomaster/acquisition/raw_record_store.h"
#include "orvomaster/acquisition/record_answers.h"
#include "orvomaster/devices/tolv_typ.h"

// The reason an import logs for a record line it did not store, so that every refused line is
// named with its own reason whichever step refused it.
namespace orvo {

// Why `answers` gave `verdict` for record line `fields` of `record` (asked as `position`,
// stored in memory file `datei` with `offset` seconds and times of kind `art`): the judge's
// reason for a line it refused, the store's refusal (a time more than an hour ahead of the PC
// clock, record number 0 or outside the Long range) found again from the line itself, since
// the time refusal leaves LetzterFehler as an earlier line set it; a slot never written named
// with its time; otherwise (a row that could not be written) LetzterFehler. Call it right
// after the verdict, before anything else sets LetzterFehler.
std::string RefusedAnswerReason(const RecordAnswers& answers, AnswerVerdict verdict,
                                const TolvTyp& record, int32_t position,
                                const std::vector<std::string>& fields, int32_t datei,
                                double offset, RawLineKind art);

}  // namespace orvo
