// The language-table members: any cell of the engine's text tables by language (0..8) and row,
// and the container's own texts in the user column, language 8, which the engine shows
// everywhere once LNGLanguage selects it. The tables are shared by every channel and control
// object of the process; a written text stays until the library is unloaded.
#include <algorithm>
#include <string>

#include "mbuscontrol/engine/language_texts.h"
#include "mbuscontrol/engine/text_table.h"
#include "mbuscontrol/engine/vif_tables.h"
#include "mbuscontrol/interface/member_call.h"

namespace mbus {
namespace {

// The cell (row, language), or the empty text outside the table.
void GetCell(const TextTable& table, int32_t language, int32_t row, MemberResult* result) {
  result->text = TableText(table, row, language);
}

// Writes the user column of a row; only language 8 is written. The table keeps a reader on
// either the old or the new text and cuts the text to its characters.
void PutCell(TextTable& table, int32_t language, int32_t row, std::string text) {
  if (language != kUserLanguage) return;
  SetUserText(table, row, text);
}

// The medium names keep no blanks: each becomes "_".
void PutMedium(TextTable& table, const MemberArgs& args) {
  std::string text = args[2].text;
  std::replace(text.begin(), text.end(), ' ', '_');
  PutCell(table, args[0].number, args[1].number, std::move(text));
}

// The members with a row index: (Language, row) for the get, (Language, row, text) for the put.
#define ORVO_LANGUAGE_MEMBER(get, put, table)                     \
  void get(const MemberArgs& args, MemberResult* result) {        \
    GetCell(table, args[0].number, args[1].number, result);       \
  }                                                               \
  void put(const MemberArgs& args, MemberResult*) {               \
    PutCell(table, args[0].number, args[1].number, args[2].text); \
  }

ORVO_LANGUAGE_MEMBER(LNGLayer1ErrorMessageGet, LNGLayer1ErrorMessagePut, PortSettingMessages)
ORVO_LANGUAGE_MEMBER(LNGLayer7ErrorMessageGet, LNGLayer7ErrorMessagePut, ReceiveErrorWords)
ORVO_LANGUAGE_MEMBER(LNGStatusFixedGet, LNGStatusFixedPut, MBL7_FixStatus)
ORVO_LANGUAGE_MEMBER(LNGUnitFixedGet, LNGUnitFixedPut, MBL7_FixUnits)
ORVO_LANGUAGE_MEMBER(LNGVIFGet, LNGVIFPut, MBL7_VIFVar)
ORVO_LANGUAGE_MEMBER(LNGVIFFBGet, LNGVIFFBPut, MBL7_VIFVarFB)
ORVO_LANGUAGE_MEMBER(LNGVIFFDGet, LNGVIFFDPut, MBL7_VIFVarFD)
ORVO_LANGUAGE_MEMBER(LNGVIFEGet, LNGVIFEPut, MBL7_VIFEVar)
ORVO_LANGUAGE_MEMBER(LNGVIFEActionsGet, LNGVIFEActionsPut, MBL7_VIFEVarAction)

void LNGMediumFixGet(const MemberArgs& args, MemberResult* result) {
  GetCell(MBL7_MediumFix, args[0].number, args[1].number, result);
}
void LNGMediumFixPut(const MemberArgs& args, MemberResult*) { PutMedium(MBL7_MediumFix, args); }
void LNGMediumVarGet(const MemberArgs& args, MemberResult* result) {
  GetCell(MBL7_MediumVar, args[0].number, args[1].number, result);
}
void LNGMediumVarPut(const MemberArgs& args, MemberResult*) { PutMedium(MBL7_MediumVar, args); }

// The port-open message has one row and no row index.
void LNGUARTErrorMessageGet(const MemberArgs& args, MemberResult* result) {
  GetCell(PortOpenMessage, args[0].number, 0, result);
}
void LNGUARTErrorMessagePut(const MemberArgs& args, MemberResult*) {
  PutCell(PortOpenMessage, args[0].number, 0, args[1].text);
}

}  // namespace

const std::vector<MemberBinding>& LanguageMembers() {
  static const std::vector<MemberBinding> bindings = {
      {"LNGUARTErrorMessage", MemberKind::kGet, LNGUARTErrorMessageGet},
      {"LNGUARTErrorMessage", MemberKind::kPut, LNGUARTErrorMessagePut},
      {"LNGLayer1ErrorMessage", MemberKind::kGet, LNGLayer1ErrorMessageGet},
      {"LNGLayer1ErrorMessage", MemberKind::kPut, LNGLayer1ErrorMessagePut},
      {"LNGLayer7ErrorMessage", MemberKind::kGet, LNGLayer7ErrorMessageGet},
      {"LNGLayer7ErrorMessage", MemberKind::kPut, LNGLayer7ErrorMessagePut},
      {"LNGMediumFix", MemberKind::kGet, LNGMediumFixGet},
      {"LNGMediumFix", MemberKind::kPut, LNGMediumFixPut},
      {"LNGMediumVar", MemberKind::kGet, LNGMediumVarGet},
      {"LNGMediumVar", MemberKind::kPut, LNGMediumVarPut},
      {"LNGVIF", MemberKind::kGet, LNGVIFGet},
      {"LNGVIF", MemberKind::kPut, LNGVIFPut},
      {"LNGVIFFB", MemberKind::kGet, LNGVIFFBGet},
      {"LNGVIFFB", MemberKind::kPut, LNGVIFFBPut},
      {"LNGVIFFD", MemberKind::kGet, LNGVIFFDGet},
      {"LNGVIFFD", MemberKind::kPut, LNGVIFFDPut},
      {"LNGVIFE", MemberKind::kGet, LNGVIFEGet},
      {"LNGVIFE", MemberKind::kPut, LNGVIFEPut},
      {"LNGVIFEActions", MemberKind::kGet, LNGVIFEActionsGet},
      {"LNGVIFEActions", MemberKind::kPut, LNGVIFEActionsPut},
      {"LNGUnitFixed", MemberKind::kGet, LNGUnitFixedGet},
      {"LNGUnitFixed", MemberKind::kPut, LNGUnitFixedPut},
      {"LNGStatusFixed", MemberKind::kGet, LNGStatusFixedGet},
      {"LNGStatusFixed", MemberKind::kPut, LNGStatusFixedPut},
  };
  return bindings;
}

}  // namespace mbus
