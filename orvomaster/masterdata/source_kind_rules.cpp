/*
 * Decides for each meter which counter data file and tariff number it uses, based on its source,
 * its tariff group and the global client settings MandantNr and FirmenSpMo. The Apply functions
 * point the data file at station -1 or -2, with the meter number as its input, and fill TaNr.
 * Steps that read columns or load the tariff list are each handed to steps.Run.
 */
#include "orvomaster/masterdata/source_kind_rules.h"

#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/state.h"
#include "orvomaster/masterdata/tariff_list.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace vb = platform::vb;

bool IsGas(const ZaehlerTyp& meter) { return ContainsUpper(meter.tarifgruppe, "GAS"); }

void UsePerMeterFile(ZaehlerTyp& meter, int32_t station) {
  meter.DateiStation = station;
  meter.DateiEingang = meter.lznr;
}

// Any one condition is enough: a source starting with "Z", one of three client numbers, or the bit
// with value 2 in FirmenSpMo.
bool TariffListRuleApplies(const ZaehlerTyp& meter) {
  return meter.ZQuelle.starts_with("Z") || MandantNr == "6500" || MandantNr == "3100" ||
         MandantNr == "3300" || (FirmenSpMo & 2) != 0;
}

void ApplyMBusRule(ZaehlerTyp& meter, const LoadSteps& steps, const ColumnReader& column) {
  UsePerMeterFile(meter, -2);
  // MBIndex is read twice, in separate steps: once as the measured tariff and once as TaNr.
  steps.Run([&] { meter.TaGemessen = vb::CLng(column("MBIndex")); });
  steps.Run([&] { meter.TaNr = vb::CLng(column("MBIndex")); });
  steps.Run([&] { meter.MBZStand = vb::CByte(column("MBZStand")); });
}

void ApplyVbzRule(ZaehlerTyp& meter, const LoadSteps& steps, const ColumnReader& column) {
  steps.Run([&] {
    ZaehlerTarifListeLaden(vb::Variant(meter.lznr), meter.TaNamen, meter.TaEinheiten,
                           meter.TaFarben, meter.TaListe);
  });
  // Station -1 for clients 8150 and 600, -2 for all others.
  UsePerMeterFile(meter, MandantNr == "8150" || MandantNr == "600" ? -1 : -2);
  steps.Run([&] { meter.TaNr = FirstFieldNumber(vb::Variant(meter.TaListe)); });
  steps.Run([&] {
    // This must run after TaNr is taken from the list: a gas meter whose first listed tariff is 1
    // then takes the first number from the column "tarif" instead.
    if (IsGas(meter) && meter.TaNr == 1) meter.TaNr = FirstFieldNumber(column("tarif"));
  });
}

// The FirmenSpMo bit with value 2, which makes the tariff list rule apply, also keeps a removed
// meter out of this rule.
bool RemovedRuleApplies(const ZaehlerTyp& meter) {
  return meter.ZQuelle == "Ausgebaut" && (FirmenSpMo & 2) == 0;
}

void ApplyRemovedRule(ZaehlerTyp& meter) {
  UsePerMeterFile(meter, -1);
  meter.TaNr = 0;
}

}  // namespace orvo
