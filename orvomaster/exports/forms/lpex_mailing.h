#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The manual LPEX mailing: the LPEX file of every gas day from a first day up to today, each
// mailed on its own through the mail form to the LPEX recipients.
namespace orvo {

// `ersterTag` is the field Text11 (a date text); nothing happens when it holds no date. For
// each day from it to today: the day text (today: now, or now less a day in hour 0; other days
// "dd.mm.yyyy 07:00:00") goes to LPEX_CreateDatei with the gas-day flag; a file with lines is
// mailed by ADO_SendMail to `an` with copy `cc`, subject "Orvo_Master ", body "Gas Daten bis "
// and the day text, the file attached, 60 seconds. `grid1Zeile` receives the log grid's lines
// (date and time, TAB, text); the daily log gets the same news. Result: the days mailed.
int32_t LpexManuellVersenden(const std::string& ersterTag, const std::string& an,
                             const std::string& cc,
                             const std::function<void(const std::string&)>& grid1Zeile);

}  // namespace orvo
