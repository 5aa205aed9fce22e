#include "orvomaster/counterfiles/period_consumption.h"

#include <string>

#include "orvomaster/counterfiles/data_file_period.h"
#include "orvomaster/counterfiles/p15_list_reader.h"
#include "orvomaster/counterfiles/quarter_hour_raster.h"
#include "orvomaster/counterfiles/rb6_readers.h"
#include "orvomaster/counterfiles/value_array.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// sum x faktor / Impulse; a meter without impulses fails the step (division by zero).
double Skaliert(double summe, const ZaehlerTyp& zaehler) {
  if (zaehler.Impulse == 0) vb::Raise(11);
  return summe * zaehler.faktor / zaehler.Impulse;
}

// Notes a reader's failure in LetzterFehler, as the quarter-hour reader does.
void LeserFehler(const std::string& leser, int32_t lznr, int32_t code) {
  LetzterFehler +=
      " " + leser + " : Lznr=" + std::to_string(lznr) + " [rc=" + std::to_string(code) + "] ";
}

// The consumption from an RB6 file: the readings in quarter-hour slots from vonTm to bisTm,
// read within the file's range, into `verbrauch` (untouched without records in the period).
// -1 when the file cannot be read, else 0.
int32_t AusRb6(const ZaehlerTyp& zaehler, int32_t tarif, int32_t vonTm, int32_t bisTm,
               vb::VbDate dateiVon, vb::VbDate dateiBis, double& verbrauch) {
  int32_t start = vonTm;
  const int32_t dateiStart = DateToTm(vb::Variant(dateiVon));
  if (dateiStart > start) start = dateiStart;
  int32_t ende = bisTm;
  const int32_t dateiEnde = DateToTm(vb::Variant(dateiBis));
  if (dateiEnde < ende) ende = dateiEnde;

  WerteFeld feld;
  const int32_t code = RB6_WerteLesen(zaehler.lznr, start, ende, feld, 900, tarif);
  if (code == -1 || code == -2) {
    LeserFehler("RB6_WerteLesen", zaehler.lznr, code);
    return -1;
  }
  if (code != 0) return 0;  // no records in the period: consumption 0

  int32_t intervall = 900;
  RB_RohDatenAuffuellenMitRecordset(feld, intervall, start);
  WerteFeld slots;
  int32_t von = vonTm;
  int32_t modus = 1;
  RB_RasterSlotsFuellen(feld, slots, von, bisTm, intervall, modus);
  double summe = 0;
  const bool vbz = zaehler.ZQuelle == "VBZ";
  for (int32_t i = 1; i <= slots.LetzteZeile(); ++i) {
    if (slots(3, i) > 0 || vbz) summe += slots(1, i) - slots(1, i - 1);
  }
  verbrauch = Skaliert(summe, zaehler);
  return 0;
}

// The consumption from a 15-minute file into `verbrauch` (0 without samples in the period);
// -1 when it holds no readable series, else 0.
int32_t Aus15p(const ZaehlerTyp& zaehler, const vb::Variant& vonDatum, const vb::Variant& bisDatum,
               double& verbrauch) {
  int32_t start = DateVarToTm(vonDatum) + 450;
  double summe = 0;
  double maxWert = 0;
  int32_t maxTm = 0;
  const int32_t anzahl = RB_15pLesen(zaehler.DatenDatei, start, DateVarToTm(bisDatum) + 449, summe,
                                     "", maxWert, maxTm);
  if (anzahl == -1) {
    LeserFehler("RB_15pLesen", zaehler.lznr, anzahl);
    return -1;
  }
  verbrauch = 0;
  if (anzahl > 0) verbrauch = Skaliert(summe, zaehler);
  return 0;
}

}  // namespace

double RB_VerbrauchslisteLaden(ZaehlerTyp& zaehler, const vb::Variant& vonDatum,
                               const vb::Variant& bisDatum) {
  const int32_t vonTm = DateVarToTm(vonDatum, false);
  const int32_t bisTm = DateVarToTm(bisDatum, false);
  int32_t tarif = zaehler.TaNr;
  if (vb::UCase(zaehler.tarifgruppe).find("GAS") != std::string::npos) tarif = zaehler.TaGemessen;
  vb::VbDate dateiVon;
  vb::VbDate dateiBis;
  if (RB_DateiVonBisDatum(zaehler.DatenDatei, dateiVon, dateiBis) != 0) return -1;

  double verbrauch = 0;
  // Each step that fails leaves the consumption reached so far.
  try {
    if (zaehler.DatenDatei.find(".orvo") != std::string::npos) {
      if (AusRb6(zaehler, tarif, vonTm, bisTm, dateiVon, dateiBis, verbrauch) != 0) return -1;
    }
  } catch (const vb::VbError&) {
  }
  try {
    if (vb::UCase(zaehler.DatenDatei).find("15P") != std::string::npos) {
      if (Aus15p(zaehler, vonDatum, bisDatum, verbrauch) != 0) return -1;
    }
  } catch (const vb::VbError&) {
  }
  LetzterFehler = "";
  return verbrauch;
}

}  // namespace orvo
