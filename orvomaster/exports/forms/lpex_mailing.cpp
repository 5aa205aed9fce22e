/*
 * Takes a first day and mails one LPEX file per day from that day up to today, reporting through
 * the grid callback and the daily log. The loop decides the day text, creates the file, and sends
 * it through ADO_SendMail. A start line and a summary line bracket the per-day lines.
 */
#include "orvomaster/exports/forms/lpex_mailing.h"

#include "orvomaster/exports/forms/mail_form.h"
#include "orvomaster/exports/lpex_file.h"
#include "orvomaster/foundation/daily_log.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// Current date and time as text, put in front of each grid line and log entry.
std::string Jetzt() { return vb::CStr(vb::Variant(vb::Now())); }

}  // namespace

int32_t LpexManuellVersenden(const std::string& ersterTag, const std::string& an,
                             const std::string& cc,
                             const std::function<void(const std::string&)>& grid1Zeile) {
  // A text that is not a date returns 0 before anything is shown or logged.
  if (!vb::IsDate(vb::Variant(ersterTag))) return 0;
  const vb::VbDate erster = vb::CDate(vb::Variant(ersterTag));
  const vb::VbDate heute = vb::Date();
  // Whole days between the first day and today. For example, a first day two days back gives n =
  // 2, so the loop runs for i = 0, 1 and 2. A first day after today gives a negative n: no day is
  // sent, but the summary is still written with "von n+1".
  const int64_t n = vb::DateDiff("d", erster, heute);
  const std::string start = "Starte manuelles versenden von LPEX V3 Tabellen";
  grid1Zeile(Jetzt() + "\t" + start);
  LogSchreiben(start);
  int32_t gesendet = 0;
  for (int64_t i = 0; i <= n; ++i) {
    const vb::VbDate tag = vb::DateAdd("d", static_cast<double>(i), erster);
    std::string tagText;
    if (vb::DateDiff("d", tag, heute) == 0) {
      vb::VbDate jetzt = vb::Now();
      // Between midnight and one o'clock today's file is made with the time one day back.
      if (vb::Hour(jetzt) == 0) jetzt = vb::DateAdd("d", -1, jetzt);
      tagText = vb::CStr(vb::Variant(jetzt));
    } else {
      tagText = vb::Format(tag, "dd.mm.yyyy") + " 07:00:00";
    }
    std::string datei;
    // Days whose file creation returns zero or less are skipped with no grid line and no log
    // entry.
    if (vb::CLng(LPEX_CreateDatei(tagText, datei, true)) <= 0) continue;
    std::string empfaenger = an;
    std::string kopie = cc;
    std::string betreff = "Orvo_Master ";
    std::string text = "Gas Daten bis " + tagText;
    // A result of 0 counts as sent. A failure goes only to the log, not to the grid.
    if (ADO_SendMail(empfaenger, kopie, betreff, text, datei, 60) == 0) {
      grid1Zeile(Jetzt() + "\t" + an + " Ok " + tagText);
      LogSchreiben(Jetzt() + "Send Mail an" + an + " Ok " + tagText);
      ++gesendet;
    } else {
      LogSchreiben(Jetzt() + "Fehler Send Mail an & " + an);
    }
  }
  const std::string summe = std::to_string(gesendet) + " Tage manuell versendet [von " +
                            std::to_string(n + 1) + " Tagen]";
  grid1Zeile(Jetzt() + "\t " + summe);
  LogSchreiben(Jetzt() + "\t" + summe);
  return gesendet;
}

}  // namespace orvo
