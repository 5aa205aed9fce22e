/*
 * Finds the text for a record line that was not stored: the judge's reason, the raw store's
 * refusal worked out again from the line, a never-written slot named with its time, or
 * LetzterFehler.
 */
#include "orvomaster/acquisition/refused_answer_reason.h"

#include "orvomaster/foundation/state.h"

namespace orvo {

std::string RefusedAnswerReason(const RecordAnswers& answers, AnswerVerdict verdict,
                                const TolvTyp& record, int32_t position,
                                const std::vector<std::string>& fields, int32_t datei,
                                double offset, RawLineKind art) {
  // Refused verdicts keep the judge's reason; the switch handles only the others.
  if (AnswerRefused(verdict)) return answers.Reason();
  switch (verdict) {
    case AnswerVerdict::kRefused:
      return RawLineRefusal(record, fields, datei, offset, art);
    case AnswerVerdict::kUnwritten: {
      const TolvHSDatei& h = record.HS_Datei[CheckedIndex(datei, kMaxHSDateiNr)];
      return "Satz auf Pos " + std::to_string(position) +
             " : Speicherplatz nicht beschrieben, Zeit : " + RawLineField(fields, h.HS_SpalteTm);
    }
    default:
      return LetzterFehler;
  }
}

}  // namespace orvo
