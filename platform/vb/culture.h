#pragma once

#include <array>
#include <string>

namespace platform::vb {

// The regional settings under which VB converts numbers and dates to and from text. The
// program ran under German settings; they are the default, and a setting may install
// another culture. Never taken from the process locale.
struct Culture {
  std::string decimal_separator = ",";
  std::string group_separator = ".";
  std::string date_separator = ".";
  std::string time_separator = ":";
  // Order of day, month and year in a short date: "DMY" (German), "MDY" or "YMD".
  std::string date_order = "DMY";
  // Index 0 is Sunday, as VB's vbSunday = 1 counts.
  std::array<std::string, 7> day_names{"Sonntag",    "Montag",  "Dienstag", "Mittwoch",
                                       "Donnerstag", "Freitag", "Samstag"};
  std::array<std::string, 7> day_abbreviations{"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
  std::array<std::string, 12> month_names{"Januar",    "Februar", "März",     "April",
                                          "Mai",       "Juni",    "Juli",     "August",
                                          "September", "Oktober", "November", "Dezember"};
  std::array<std::string, 12> month_abbreviations{"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                                                  "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
  // What vbUseSystemDayOfWeek stands for, as VB counts days (vbSunday = 1, vbMonday = 2).
  int first_day_of_week = 2;
  // The system's date and time forms, written as Format patterns.
  std::string short_date_format = "dd.mm.yyyy";
  std::string long_date_format = "dddd, d. mmmm yyyy";
  std::string long_time_format = "hh:nn:ss";
  std::string currency_symbol = "€";
  // Currency text: the number with two decimals, then a blank and the symbol ("1,00 €").
  bool currency_symbol_after = true;
  // "True"/"False" as CStr writes them; German VB wrote "Wahr"/"Falsch".
  std::string true_text = "Wahr";
  std::string false_text = "Falsch";
  // The words of Format's "Yes/No" and "On/Off".
  std::string yes_text = "Ja";
  std::string no_text = "Nein";
  std::string on_text = "Ein";
  std::string off_text = "Aus";
  // What "AMPM" in a date pattern writes before and after noon; German settings have none.
  std::string am_designator;
  std::string pm_designator;
};

// The German settings the program was written for.
Culture GermanCulture();

// The culture all conversions use; German until SetCurrentCulture installs another.
const Culture& CurrentCulture();
void SetCurrentCulture(const Culture& culture);

}  // namespace platform::vb
