/*
 * Answers two lookups against the basis connection adobasis: a tariff's unit text and a meter's
 * reading at a given date. The reading lookup chains several steps. It loads the meter, reads the
 * previous month's vk row through ADO_GetZStandAusVk, and gets the consumption between that row's
 * reading date and the requested date from RB_VerbrauchslisteLaden. It then moves the register
 * forward or back by that amount, with overflow handling. The result code is raised before each
 * step, so the step that fails decides the code.
 */
#include "orvomaster/masterdata/reading_lookup.h"

#include <cmath>
#include <exception>

#include "orvomaster/counterfiles/period_consumption.h"
#include "orvomaster/database/basis_lookup.h"
#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/day_numbers.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/value_arithmetic.h"
#include "orvomaster/masterdata/meter_load_ado.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"
#include "platform/vb/vb_date.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// The first day of the month with index `month`, as a date.
vb::Variant FirstDayOfMonth(int32_t month) {
  // MonatAusIndex fills year and month as doubles; they are cast to int to build day 1 as a serial
  // date.
  double jahr = 0;
  double monat = 0;
  MonatAusIndex(month, jahr, monat);
  return vb::Variant(vb::SerialFromCivil(static_cast<int>(jahr), static_cast<int>(monat), 1));
}

}  // namespace

// The tariff number is widened to int32 for the bound key value.
vb::Variant ADO_GetTaEinheit(uint8_t& TaNr) {
  return vb::Variant(
      ADO_GetTabellenFeld(adobasis, "Ta", "Ta_Nr", vb::Variant(int32_t{TaNr}), "Ta_Einheit"));
}

int16_t ADO_GetZStandAusVk(ZaehlerTyp& meter, vb::Variant& ZStandNeu, std::string& AbleseDat,
                           const vb::Variant& TmMon) {
  platform::db::Recordset rs;
  // All three values are bound parameters, and the tariff is the meter's BasisTarif. A query that
  // cannot be opened gives -1, the same as no row.
  if (!OpenBoundQuery(adobasis, rs,
                      " SELECT  vk.lznr, vk.tarif, vk.z_standneu, vk.ablesedat, vk.TmMon from vk"
                      " where (((vk.lznr) = ?) And ((vk.Tarif) = ?) and (vk.TmMon=?))",
                      {vb::Variant(meter.lznr), vb::Variant(meter.BasisTarif), TmMon})) {
    return -1;
  }
  if (rs.Eof()) {
    rs.Close();
    return -1;
  }
  // Only the first row is read. A Null ablesedat becomes "", which the caller treats as no date.
  ZStandNeu = rs.Fields("z_standneu").Value();
  const vb::Variant date = rs.Fields("ablesedat").Value();
  AbleseDat = date.IsNull() ? std::string() : vb::CStr(date);
  rs.Close();
  return 0;
}

int16_t ADO_GetZStandZumDatum(int32_t LZNr, const std::string& Datum, double& ZStand,
                              std::string& Einheit, double& Verbrauch) {
  // The code is set before each step: -1 until the date is parsed, -2 for the meter load and -3
  // from the vk read on, so an exception returns the code of the step that threw. ZStand is zeroed
  // first, so every failure leaves it at 0.
  int16_t result = -1;
  ZStand = 0;
  try {
    // Text that is not a date gives -1 without setting LetzterFehler.
    if (!vb::IsDate(vb::Variant(Datum))) return result;
    const vb::Variant datum = vb::Variant(vb::CDate(vb::Variant(Datum)));
    const int32_t month = MonatsIndex(datum);

    ZaehlerTyp meter;
    result = -2;
    if (ADO_ZaehlerGetDaten(adobasis, vb::Variant(LZNr), meter) != 0) {
      LetzterFehler = "Fehler Zaehlerdaten laden";
      return result;
    }

    result = -3;
    vb::Variant last;
    std::string reading_date;
    // month - 1 selects the previous month's row: a date in month index m reads the vk row with
    // TmMon m-1.
    if (ADO_GetZStandAusVk(meter, last, reading_date, vb::Variant(month - 1)) != 0) {
      LetzterFehler = "Kein Zählerstand in der vk Tabelle";
      return result;
    }

    // The vk row's reading date is when its reading held; without one, the month's start.
    const vb::Variant reference = vb::IsDate(vb::Variant(reading_date))
                                      ? vb::Variant(vb::CDate(vb::Variant(reading_date)))
                                      : FirstDayOfMonth(month);
    // The earlier time is always passed first, so the consumption is a size and its sign is
    // applied later. Example: reference T0+2700 and datum T0+900 give a consumption of 8.25, and
    // 1000 - 8.25 = 991.75.
    const bool forward = vb::CDbl(datum) > vb::CDbl(reference);
    const double consumption = forward ? RB_VerbrauchslisteLaden(meter, reference, datum)
                                       : RB_VerbrauchslisteLaden(meter, datum, reference);
    Verbrauch = consumption;
    // Verbrauch has already been set to -1 here, and the code stays -3.
    if (consumption == -1) return result;  // the data file could not be read: LetzterFehler

    // The register advances by the consumption, or goes back by it for an earlier time, and
    // wraps at 10^ZStellen either way.
    double diff = 0;
    bool wrapped = false;
    ZaehlerUeberlaufBerechnen(vb::CDbl(last), ZStand, diff, forward ? consumption : -consumption,
                              meter.faktor, meter.ZStellen, wrapped);
    // A register still below 0 after going back is raised by 10^ZStellen; e.g. with ZStellen 6,
    // -3.25 becomes 999996.75. With no digit count set, it is left as it is.
    if (meter.ZStellen > 0 && ZStand < 0) ZStand += std::pow(10.0, meter.ZStellen);

    // The unit is the tariff group's base unit, not the tariff's own Ta_Einheit.
    Einheit = vb::CStr(GetBasisEinheit(vb::Variant(meter.Tarifgrp), vb::Variant(int32_t{0})));
    result = 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
  }
  return result;
}

}  // namespace orvo
