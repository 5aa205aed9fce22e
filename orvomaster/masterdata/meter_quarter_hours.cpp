/*
 * Reads a meter's quarter-hour values by meter number. RB_15MinWerteAusRB6 reads the meter's
 * source, loads the meter into the shared AktZaehler and picks the reader by its data file name.
 * The RB6 branch reads source and meter again, into a local record. RB_15MinWerteInSpalte sits on
 * top and copies the values into one column of a value array.
 */
#include "orvomaster/masterdata/meter_quarter_hours.h"

#include <string>

#include "orvomaster/counterfiles/quarter_hour_values.h"
#include "orvomaster/database/state.h"
#include "orvomaster/masterdata/meter_load_dao.h"
#include "orvomaster/masterdata/meter_source_query.h"
#include "orvomaster/masterdata/state.h"
#include "platform/vb/variant.h"

namespace orvo {

namespace vb = platform::vb;

int32_t RB6_ReadPeakDatenTGVirtuell(int32_t lznr, int32_t vonTm, int32_t bisTm,
                                    std::vector<double>& werte, double divisorFaktor) {
  ZaehlerQuelle quelle;
  if (ZaehlerQuelleLesen(daoBasis, vb::Variant(lznr), quelle) == -1) return -1;
  // For example, a source with iernr -1 and divisorFaktor 2 divides by 200, while any other source
  // divides by 2.
  const double divisor = (quelle.iernr == -1 ? 100 : 1) * divisorFaktor;
  ZaehlerTyp zaehler;
  ZaehlerDatenLaden(daoBasis, vb::Variant(lznr), zaehler);
  return RB6_ViertelstundenAusZaehler(zaehler, divisor, vonTm, bisTm, werte);
}

int32_t RB_15MinWerteAusRB6(int32_t lznr, int32_t& startTm, int32_t& endTm,
                            std::vector<double>& werte, double divisorFaktor) {
  ZaehlerQuelle quelle;
  if (ZaehlerQuelleLesen(daoBasis, vb::Variant(lznr), quelle) == -1) return -1;
  ZaehlerDatenLaden(daoBasis, vb::Variant(lznr), AktZaehler);
  if (AktZaehler.DatenDatei.find(".orvo") != std::string::npos) {
    return RB6_ReadPeakDatenTGVirtuell(lznr, startTm, endTm, werte, divisorFaktor);
  }
  return RB_15MinWerteAusSerie(AktZaehler.DatenDatei, quelle, startTm, endTm, werte);
}

int32_t RB_15MinWerteInSpalte(int32_t lznr, int32_t& startTm, int32_t& endTm, WerteFeld& ziel,
                              int32_t spalte) {
  // The buffer holds one zero per row of `ziel`, rows 0 to LetzteZeile(), and the column is
  // written only after a read returned 0.
  std::vector<double> werte(static_cast<size_t>(ziel.LetzteZeile() + 1), 0.0);
  const int32_t code = RB_15MinWerteAusRB6(lznr, startTm, endTm, werte, 1);
  if (code == 0) {
    for (int32_t i = 0; i <= ziel.LetzteZeile(); ++i) ziel(spalte, i) = werte[i];
    return 0;
  }
  // Every other code, the -1 of an unreadable source included, becomes -2.
  return code == -99 ? -99 : -2;
}

}  // namespace orvo
