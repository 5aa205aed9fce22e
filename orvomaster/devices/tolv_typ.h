#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/vb/error.h"
#include "platform/vb/fixed_string.h"

// The collector record: everything the program knows about one data collector (a logger, a
// counter module, a central station, a Dupline, Modbus or M-Bus box) while it reads it. Plain
// values only, so that assigning a record copies all of it and two records share nothing.
namespace orvo {

// Tm: seconds since 01.01.1970 00:00:00 of the program's wall clock.
using Tm = int32_t;

// One input of a collector, indexed by its input number (Zaehler.EINGNR).
struct TolvEing {
  int32_t ZStandAlt = 0;  // previous raw counter reading
  int32_t ZStandAkt = 0;  // latest raw counter reading
  int32_t ImpDiff = 0;    // ZStandAkt - ZStandAlt
  double Faktor = 0;
  double impulse = 0;
  double Offset = 0;
  double PMom = 0;    // momentary value (power, or the analog value of a station)
  double PTrend = 0;  // trend of the running measuring period
  double ZStand = 0;  // energy of the running measuring period
  uint8_t stufe = 0;
  uint8_t tarifgrp = 0;  // tariff group; 0 = none assigned
  uint8_t Tarif = 0;     // tariff of the input's counter data file
  std::string ZNr;
  std::string Zname;
  int32_t lznr = 0;  // meter number; 0 = no meter on this input
  int32_t AnalogWert59 = 0;
  int32_t AnalogWert19 = 0;
  uint8_t QuelmTyp = 0;
  Tm TmVon = 0;                   // first time kept in the meter's counter data file
  Tm PeakLastReadTm = 0;          // time of the last value kept there
  double PeakLastReadZStand = 0;  // that last counter reading
  uint8_t SchnittstellenNr = 0;
  uint8_t ModVarTyp = 0;  // Modbus variable type
};

// One memory file of a device; the fields are the columns of table HS_Dateien.
struct TolvHSDatei {
  uint8_t HS_Nr = 0;  // file number used in device commands
  std::string HS_DName;
  int32_t HS_AnzDaten = 0;
  int32_t HS_PosVon = 0;
  int32_t HS_PosBis = 0;
  Tm HS_PosVonTm = 0;
  Tm HS_PosBisTm = 0;
  int32_t HS_PosLastRead = 0;  // last position stored in the raw table
  Tm HS_PosLastReadTm = 0;
  int32_t HS_SpalteTm = 0;
  int32_t HS_SpalteSpPlatzNr = 0;
  int32_t HS_SpalteStartEing = 0;
  int32_t HS_AnzEing = 0;
  std::string HS_BefRead;  // read command, e.g. "r0"
  std::string HS_BefInfo;  // file-information command, e.g. "g0"
  int32_t HS_EingOffset = 0;
  uint8_t HS_EingVon = 0;
  uint8_t HS_EingBis = 0;
  // The list place the station's single file-information read found for this entry's index.
  int32_t HS_TabDateiNr = 0;
};

// One switching output of a central station; the fields are the columns of table Ausgaenge.
struct TolvAusg {
  std::string AusgName;
  double PMax = 0;
  int32_t AusgTyp = 0;  // 0 = no output there
  int32_t MaxAus = 0;
  int32_t MinEin = 0;
  int32_t MinAus = 0;
  int32_t Verz = 0;
  int32_t Prio = 0;
  int32_t MessEing = 0;   // -1 when none is assigned
  int32_t FreigEing = 0;  // -1 when none is assigned
  int32_t VerkOeffnungsZeitVorlauf = 0;
  int32_t VerkOeffnungsZeitNachlauf = 0;
  uint8_t SchaltProgNr = 0;
  int32_t VerkOr = 0;
  int32_t VerkAND = 0;
  double AnalogVon = 0;
  double AnalogBis = 0;
  int32_t VerkMitAnlEingNr = 0;
};

// The bounds of the record's arrays: inputs 0 to 150, memory files 0 to 11, outputs 0 to 32.
inline constexpr int kMaxEingNr = 150;
inline constexpr int kMaxHSDateiNr = 11;
inline constexpr int kMaxAusgNr = 32;

// `index` when it lies within 0 to `highest`; raises VB error 9 (subscript out of range)
// otherwise, as an array access out of bounds did. Writers check an index from outside (a row
// of a table, a device answer) with it before they use it.
inline int32_t CheckedIndex(int32_t index, int32_t highest) {
  if (index < 0 || index > highest) platform::vb::Raise(9);
  return index;
}

// The collector record. Master data come from tables IER, MODEM and Zaehler (the collector
// load of the acquisition), device data from the protocol readers, and the bookkeeping of the
// current readout from the readout. Integer fields that hold a Boolean use -1 for true.
struct TolvTyp {
  int32_t iernr = 0;                       // row of table IER; the key the record is loaded by
  platform::vb::FixedString<4> KNOTENADR;  // node address, framed into every request
  std::string iername;                     // a leading "Z" marks a central station
  std::string Seriennummer;
  std::string SlaveVersion;
  Tm StartZeit = 0;
  Tm Uhrzeit = 0;
  int32_t AnzMinuten = 0;
  int32_t AnzPeak = 0;
  std::string ERFASSUNGAB;
  int16_t AnzEing = 0;
  int16_t AnzEingGeraet = 0;
  int16_t AnzMBusEing = 0;
  int16_t Ausgaenge = 0;
  int16_t AnalogEingaenge = 0;
  std::string IERTyp;
  int32_t Speichermodell = 0;
  // Memory depth in records; 0 until a read takes that of memory file 0 and stores it in IER.
  int32_t Speicherdauer = 0;
  // True when the value columns of the raw table hold absolute readings, False when they
  // hold pulses per record that are added up; False on load.
  bool ZStandAbsolut = false;
  uint8_t Com = 0;
  int32_t Baud = 0;
  std::string Parity;
  uint8_t DataBits = 0;
  uint8_t StopBits = 0;
  double TmOutRTSOn = 0;
  double TmOutSend = 0;
  double TmOutRTSOff = 0;
  double TmOutRead = 0;
  std::string VERBINDUNG;  // MODEM.ModemName: chooses serial, modem or TCP link
  platform::vb::FixedString<50> DialCommand;
  platform::vb::FixedString<50> SetDefault;  // a central station on TCP: the port as text
  platform::vb::FixedString<50> InitString;
  std::string MODEMNR;  // phone number or IP address
  std::string MsgSend;
  std::string MsgRead;
  std::string TCPStatusText;
  double TmOutConnect = 0;
  Tm OnlineTm = 0;
  Tm OnlineTmVorher = 0;
  int32_t OnlineZaehler = 0;
  Tm GeraetTm = 0;
  int32_t PeakAktSpeicherPlatz = 0;
  Tm PeakAktSpeicherPlatzTm = 0;
  int32_t MinAktSpeicherPlatz = 0;
  Tm MinAktSpeicherPlatzTm = 0;
  int32_t MinDatenVonSpeicherPlatz = 0;
  int32_t PeakDatenVonSpeicherPlatz = 0;
  Tm MinDatenVonSpeicherPlatzTm = 0;
  Tm PeakDatenVonSpeicherPlatzTm = 0;
  platform::vb::FixedString<6> Status;  // link state: "Ok", "Fehler", "Close "
  int32_t TimeDiff = 0;
  int32_t AnzFehler = 0;
  int32_t AnzSend = 0;
  int32_t PeakLastReadPos = 0;
  Tm PeakLastReadTm = 0;
  Tm BlockTm = 0;
  int32_t IP_Port = 0;
  std::array<TolvEing, kMaxEingNr + 1> Eing{};
  int32_t LastInit = 0;
  int16_t IstStation = 0;
  int32_t TmBasis = 0;  // device epoch in seconds added to device times
  int16_t TmIstMEZ = 0;
  uint8_t HS_AnzDateien = 0;
  std::array<TolvHSDatei, kMaxHSDateiNr + 1> HS_Datei{};
  std::array<TolvAusg, kMaxAusgNr + 1> Ausg{};
  std::string DuplineAdr;
  int32_t DailTmOut = 0;
  uint8_t BuLaNr = 0;
  Tm OeffnungVonTm = 0;
  Tm OeffnungBisTm = 0;
  std::string TempInnenTxt;
  std::string TempAussenTxt;
  uint8_t tempInnenEing = 0;
  uint8_t tempAussenEing = 0;
  uint8_t OnlineLesen = 0;
  double PMaxStrom = 0;
  Tm ZuletztAus = 0;
  int32_t Databox_id = 0;
  int32_t Customer_id = 0;
  int16_t BezugsEingNr = 0;
};

}  // namespace orvo
