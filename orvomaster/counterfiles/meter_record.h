#pragma once

#include <cstdint>
#include <string>

// The meter record: one meter's row of the basis table Zaehler joined with what is derived
// from it (where its values are read, under which tariff, the first and last time held
// there, its installation and removal at its place, its tariff lists). Filled by the two
// meter loaders (meter_load_ado.h, meter_load_dao.h), which start every load from a fresh
// record; read by the code that works on one meter right after the load. A fresh record
// holds 0 in every number and empty texts.
namespace orvo {

struct ZaehlerTyp {
  int32_t lznr = 0;          // meter number
  std::string ZNr;           // number text; "rest" / "summe" for parts of virtual meters
  std::string zaehlerplatz;  // meter place
  std::string ZName;         // meter name
  double Impulse = 0;        // pulses per unit
  double faktor = 0;
  double Offset = 0;
  std::string ZQuelle;       // data source: a collector name or a source kind
  int32_t DateiStation = 0;  // station of the data-file name: collector, -1 .15p, -2 RB6
  int32_t DateiEingang = 0;  // input of the data-file name: EingNr or the meter number
  int32_t Tarifgrp = 0;      // tariff group number
  int32_t BasisTarif = 0;    // base tariff of the tariff group
  int16_t stufe = 0;         // level of the meter
  double lfdnr = 0;
  std::string ztyp;              // meter type
  int16_t EingNr = 0;            // input number
  std::string txtBemerkung;      // remark
  std::string ZOrt;              // location
  std::string DatenDatei;        // data-file path, "tbTolv" or "tbZaehlerstaende"
  std::string BasisMinMaxDatei;  // DBPath + "BasisMinMax.mdb" (DAO loader)
  std::string tarifgruppe;       // tariff-group name
  std::string TaNamen;           // tariff names, each closed by ";"
  std::string TaListe;           // tariff numbers, each closed by ";"
  std::string TaEinheiten;       // tariff units, each closed by ";"
  std::string TaFarben;          // tariff colours as decimal numbers, each closed by ";"
  uint8_t MBZStand = 0;
  int32_t TaNr = 0;  // tariff under which the meter's values are read
  uint8_t ZPrf = 0;
  int32_t DatenTmVon = 0;  // first Tm held by the data source
  int32_t DatenTmBis = 0;  // last Tm held by the data source
  uint8_t ZStellen = 0;    // digits of the register
  int32_t BulaNr = 0;      // federal state
  int32_t ZeitenNr = 0;
  double fmax = 0;
  double fmin = 0;
  double MBMin = 0;
  double MBMax = 0;
  uint8_t anl = 0;
  double EinheitenFaktor = 0;
  std::string halle;
  std::string OBName;      // object name (Mandant 3100)
  int32_t TaGemessen = 0;  // measured tariff
  int32_t TgAnfang = 0;
  int32_t TmAusbau = 0;       // removal time at the meter's place, 0 for none
  int32_t TmEinbau = 0;       // installation time at the meter's place
  int32_t Netzebene = 0;      // grid level
  int32_t Netzbetreiber = 0;  // grid operator
  int32_t Code = 0;
  double MinVerb = 0;
  double MaxVerb = 0;
  std::string Feld;
  int32_t meter_id = 0;  // the meter's number in the portal

  bool operator==(const ZaehlerTyp&) const = default;
};

}  // namespace orvo
