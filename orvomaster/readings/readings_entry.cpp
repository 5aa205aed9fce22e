/*
 * Enters the readings of one collector's inputs. The input range is worked out first, and TmVon is
 * lowered to the earliest last-read time of the occupied inputs. Then the export and readings
 * connections are made. For each input the meter is loaded, raw rows are read into workGrid from
 * that input's start time, and they are written to an RB6 file or imported into the readings table
 * as Speichermodell selects; a portal step may follow. After the loop a station step runs unless
 * the run was cancelled. TmVon and VonEing are written back to the caller, and cancellation
 * travels through AbbruchAlle and the status caption. The result is an empty Variant on success,
 * -1 when UhrzeitSetzenGesperrt refuses and -99 on an exception.
 */
#include "orvomaster/readings/readings_entry.h"

#include <QProgressBar>
#include <algorithm>
#include <exception>
#include <string>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/counterfiles/meter_record.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/rb6_readers.h"
#include "orvomaster/counterfiles/rb6_writer.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/system_connections.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/file_services.h"
#include "orvomaster/foundation/ini_paths.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/masterdata/meter_load_ado.h"
#include "orvomaster/mbus/input_memory_file.h"
#include "orvomaster/mbus/state.h"
#include "orvomaster/portal/meter_dump.h"
#include "orvomaster/portal/meter_lookups.h"
#include "orvomaster/portal/pressure_sensor_feed.h"
#include "orvomaster/readings/counter_file_step.h"
#include "orvomaster/readings/operator_presence.h"
#include "orvomaster/readings/portal_readings_import.h"
#include "orvomaster/readings/portal_style_import.h"
#include "orvomaster/readings/raw_series.h"
#include "orvomaster/readings/readings_table_import.h"
#include "orvomaster/readings/screen_log.h"
#include "orvomaster/readings/station_step.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// A caption for the detail label, copied to the status label.
void Zeige(StatusLabel& detail, StatusLabel& status, const std::string& text) {
  // The status label copies the detail label, so both show the same text.
  detail.SetCaption(text);
  status.SetCaption(detail.Caption());
}

// The last input of the range (step "input range" of the run).
int32_t LetzterEingang(TolvTyp& record, vb::Variant& VonEing) {
  // A non-zero VonEing is both the first and the last input, so the run covers that one input
  // only.
  if (vb::CLng(VonEing) != 0) return vb::CLng(VonEing);
  VonEing = vb::Variant(int32_t{1});
  // With AnzEing 0 the count of the first HS file is used instead.
  int32_t bis = record.AnzEing != 0 ? record.AnzEing : record.HS_Datei[0].HS_AnzEing;
  const int32_t node = static_cast<int32_t>(vb::Val(record.KNOTENADR.str()));
  // Above 64 inputs the range is cut to 64, except on nodes 9001 to 9003 and 601 to 625, which
  // keep AnzEing. For example, 96 inputs on node 7501 give 64.
  if (bis > 64) {
    const bool wide = (node >= 9001 && node <= 9003) || (node >= 601 && node <= 625);
    bis = wide ? record.AnzEing : 64;
  }
  return bis;
}

// The portal step of one input.
void PortalSchritt(TolvTyp& record, int32_t i, int32_t offset, int32_t dateiNr, StatusLabel& status,
                   StatusLabel& detail, platform::ui::FlexGridModel& logGrid) {
  const std::string prefix = "Bearbeite " + record.iername + " Eing. " + std::to_string(i);
  // A collector with a single file always uses offset 0 and file 0. The parameters are copies, so
  // the caller's values stay unchanged.
  if (record.HS_AnzDateien < 2) offset = dateiNr = 0;
  Zeige(detail, status, prefix + " Schreibe Daten aus Rohdaten in Lumio.");
  ScreenLogZeile(logGrid, detail.Caption());
  const std::string table = GetIniWert(MandantNr, "ExportZaehlerStaendeTabelle", ".\\Orvo.INI");
  bool called = false;
  int32_t rc = 0;
  // A named table without "Lumio" runs the V3 import. For Mandant 4650 that happens only while
  // G5StatusFlag is 1; otherwise nothing is called and nothing is reported.
  if (!table.empty() && table.find("Lumio") == std::string::npos) {
    if (MandantNr != "4650" || G5StatusFlag == 1) {
      rc = ZaehlerstaendeAusRohdatenImportierenEingangV3(rohdaten, adoExport, record, i, dateiNr,
                                                         offset, status);
      called = true;
    }
  } else if (record.iername == "Z8195" && i == 9) {
    Zeige(detail, status, prefix + " Schreibe Daten aus Druckdose in Lumio.");
    rc = LumioDatenDruckdoseKessinEintragen(adoExport);
    called = true;
  } else if (record.iername == "Z8119" && i > 8) {
    int32_t meter = static_cast<int32_t>(
        vb::Val(LumioGetMeter_ID_AusDataboxUIoNr(MandantNr, record.iername, i)));
    // A Val of 0 or less, which includes an empty id, only shows a message and calls nothing.
    if (meter <= 0) {
      status.SetCaption("Eing " + std::to_string(i) + " kein Zähler eingebaut");
    } else {
      int32_t index = 1;
      rc = MeterDump_TableBerechnen_MitStartWert(
          adoExport, rohdaten, meter, index, vb::Variant(int32_t{0}), record.iername, i, status);
      called = true;
      if (rc != 0) {
        const std::string text =
            "Fehler beim berechnen Z8119 " + std::to_string(meter) + " err = " + LetzterFehler;
        // Without an operator present the text goes to the log, so an unattended run does not stop
        // at a message box.
        if (KeinBedienerAnwesend()) {
          LogSchreiben(text);
        } else {
          platform::ui::MsgBox(text, platform::ui::vbOKOnly);
        }
      }
    }
  } else {
    rc = LumioZaehlerstaendeAusRohdatenImportierenEingangV2(rohdaten, adoExport, record, logGrid, i,
                                                            dateiNr, offset, status);
    called = true;
  }
  // Only the return of a call that actually ran is checked, and only values below -1 count as
  // errors.
  if (called && rc < -1) {
    Zeige(detail, status,
          "Fehler " + record.iername + " Eing. " + std::to_string(i) + " Schreiben in Lumio. " +
              LetzterFehler + "[" + table + "]");
    ScreenLogZeile(logGrid, detail.Caption());
    LogSchreiben(detail.Caption() + LetzterFehler);
  }
}

}  // namespace

void EingangsDatei(const TolvTyp& record, int32_t input, int32_t& offset, int32_t& dateiNr) {
  // Input 70, for example, gives offset 64 and file 4. Inputs outside 1 to 160 leave the caller's
  // values unchanged.
  if (input >= 1 && input <= 32) {
    offset = 0, dateiNr = 0;
  } else if (input >= 33 && input <= 64) {
    offset = 32, dateiNr = 6;
  } else if (input >= 65 && input <= 128) {
    offset = 64, dateiNr = 4;
  } else if (input >= 129 && input <= 148) {
    offset = 128, dateiNr = 5;
  } else if (input >= 149 && input <= 160) {
    offset = 148, dateiNr = 3;
  }
  if (record.HS_AnzDateien < 2) offset = dateiNr = 0;
  const int32_t node = static_cast<int32_t>(vb::Val(record.KNOTENADR.str()));
  // On these nodes the file number comes from EingangsArtErmitteln instead, using the offset
  // chosen above, which may have been zeroed.
  if (node == 9002 || node == 9004 || node == 9005) {
    dateiNr = EingangsArtErmitteln(record, input, offset);
  }
}

vb::Variant Tolv_ZaehlerstaendeEintragen(TolvTyp& record, platform::ui::FlexGridModel& workGrid,
                                         StatusLabel& status, StatusLabel& detail,
                                         QProgressBar* progress,
                                         platform::ui::FlexGridModel& logGrid, vb::Variant& TmVon,
                                         vb::Variant& VonEing, const vb::Variant& zStandTabelle,
                                         bool) {
  try {
    // When this check returns true, AbbruchAlle is set so that later inputs and runs cancel too,
    // and no input is touched.
    if (UhrzeitSetzenGesperrt(true)) {
      AbbruchAlle = "Abbrechen";
      return vb::Variant(int16_t{-1});
    }
    // Called before VonEing is read, because LetzterEingang may change it from 0 to 1.
    int32_t bis = LetzterEingang(record, VonEing);
    const int32_t von = vb::CLng(VonEing);
    ADO_ConnectExport();
    // S2820 is forced to 16 inputs in the range end and in both of the record's counts; the range
    // start is kept.
    if (record.iername == "S2820") {
      bis = 16;
      record.AnzEing = 16;
      record.HS_Datei[0].HS_AnzEing = 16;
    }
    // Inputs with lznr 0 or a last-read time of 0 are skipped. With TmVon 5000 and occupied inputs
    // at 4000 and 6000, basis becomes 4000, and that value is written back to TmVon.
    int32_t basis = vb::CLng(TmVon);
    for (int32_t i = von; i <= bis; ++i) {
      const TolvEing& eing = record.Eing[CheckedIndex(i, kMaxEingNr)];
      if (eing.lznr > 0 && eing.PeakLastReadTm != 0 && basis > eing.PeakLastReadTm) {
        basis = eing.PeakLastReadTm;
      }
    }
    TmVon = vb::Variant(basis);
    ADO_ConnectZStaende(static_cast<int32_t>(vb::Val(record.KNOTENADR.str())));
    // The result of this second connect decides whether the portal step runs.
    const bool portal = ADO_ConnectExport();
    LogSchreiben("Daten eintragen für " + record.iername + " VonEing = " + std::to_string(von) +
                 " BisEing = " + std::to_string(bis));

    for (int32_t i = von; i <= bis; ++i) {
      const std::string eingText = " Eing. " + std::to_string(i);
      Zeige(detail, status,
            "Bearbeite " + record.iername + eingText + " von " + std::to_string(bis));
      if (progress != nullptr) progress->setVisible(true);
      // Checked after the label update; leaving here also skips the station step.
      if (AbbruchAlle == "AbbrechenAlle" || AbbruchAlle == "Abbrechen") break;
      int32_t offset = 0;
      int32_t dateiNr = 0;
      // Computed for free inputs too, because the portal step below uses the result.
      EingangsDatei(record, i, offset, dateiNr);
      TolvEing& eing = record.Eing[CheckedIndex(i, kMaxEingNr)];
      // A free input gets only a log line, but the portal step still runs for it.
      if (eing.lznr == 0) {
        ScreenLogZeile(logGrid,
                       record.iername + " E" + std::to_string(i) + " im Orvo Eingang frei");
      } else {
        if (progress != nullptr) progress->setValue(0);
        // basis is no later than any non-zero last-read time, so start is the input's own
        // last-read time; when that is 0, start is basis.
        int32_t start = std::max(basis, eing.PeakLastReadTm);
        Zeige(detail, status,
              "Bearbeite " + record.iername + eingText + "  >" + eing.Zname + "< Lese Rohdaten" +
                  " ab dem " + TmToText(start));
        if (LogSchalter[0] != 0) LogSchreiben(detail.Caption());
        platform::ui::DoEvents();
        status.SetCaption(detail.Caption());

        ZaehlerTyp meter;
        // A return value of 0 means the meter was loaded.
        const bool loaded = ADO_ZaehlerGetDaten(adobasis, vb::Variant(eing.lznr), meter) == 0;
        const bool counterFiles = (record.Speichermodell & 2) != 0;
        if (!loaded) {
          LogSchreiben(record.iername + eingText + " Zähler " + std::to_string(eing.lznr) +
                       " nicht geladen: " + LetzterFehler);
        } else {
          // Readings are never read from before installation: a start at or before TmEinbau is
          // moved to TmEinbau.
          if (start <= meter.TmEinbau) {
            int32_t einbau = meter.TmEinbau;
            ScreenLogZeile(logGrid,
                           meter.ZName + eingText + " Datum wird auf Einbaudatum gesetzt : " +
                               TmToText(einbau) + " Daten Verfügbar ab : " + TmToText(start));
            start = meter.TmEinbau;
          }
          const std::string file = RB6_DateiName(DBPath, eing.lznr, eing.Tarif);
          // A newly created RB6 file starts at the installation time, so it is filled with the
          // meter's whole history.
          if (counterFiles && !IfExistPath(file)) {
            start = meter.TmEinbau;
            RB6_CreateDateiMitPfad(file, 6000);
          }
          // Ends up holding the start of the last loaded meter.
          TmVon = vb::Variant(start);

          ScreenLogZeile(logGrid, record.iername + eingText + " starte tbl Rohdaten lesen ab " +
                                      TmToText(start));
          const int32_t rows = vb::CLng(RB6_WerteAus_tbTolv(rohdaten, record, i, offset,
                                                            static_cast<uint8_t>(dateiNr), workGrid,
                                                            vb::Variant(start)));
          if (rows > 0) {
            ScreenLogZeile(logGrid, record.iername + eingText +
                                        " tbl Rohdaten gelesen : " + std::to_string(rows));
          }
          if (rows > 0 && counterFiles) {
            Zeige(detail, status,
                  "Bearbeite " + record.iername + eingText + " Schreibe Daten in RB6 Datei.");
            const int32_t rc = RB6_EingangSchreiben(record, i, workGrid, progress);
            // eing is a reference, so the logged time is the value that RB6_EingangSchreiben left
            // in it.
            if (rc == 0) {
              ScreenLogZeile(logGrid, record.iername + " RB6 Eingetragen bis " +
                                          TmToText(eing.PeakLastReadTm));
            } else {
              const std::string text =
                  record.iername + eingText +
                  " Fehler beim schreiben der Daten. rc=" + std::to_string(rc) + "   " +
                  LetzterFehler;
              ScreenLogZeile(logGrid, text);
              if (LogSchalter[0] != 0) LogSchreiben(text);
            }
          }
          // Logged whether or not counter files are in use.
          if (rows <= 0) {
            const std::string last = TmToText(eing.PeakLastReadTm);
            ScreenLogZeile(logGrid, record.iername + eingText +
                                        " RB6 Keine Daten zum schreiben [ " + last + "]");
            if (LogSchalter[0] != 0) {
              LogSchreiben(record.iername + eingText + " Keine Daten zum schreiben [ " + last +
                           "]");
            }
          }
          const bool table = (record.Speichermodell & 16) != 0 || (record.Speichermodell & 4) != 0;
          // Besides the model bits, this needs an open readings connection and zStandTabelle equal
          // to 1.
          if (table && ado_ZStaende.State() == db::adStateOpen && vb::CLng(zStandTabelle) == 1) {
            Zeige(detail, status,
                  "Bearbeite " + record.iername + eingText +
                      " Schreibe Daten aus Rohdaten in Tabelle Zählerstände.");
            // Only engine type 1 imports; for any other engine only the label changes.
            if (EngineTypeOf(ado_ZStaende) == 1) {
              const int32_t rc = ZaehlerstaendeAusRohdatenImportierenEingangV2(
                  rohdaten, ado_ZStaende, record, i, dateiNr, offset, status);
              if (rc < -1) {
                Zeige(detail, status,
                      "Fehler " + record.iername + eingText +
                          " Schreiben in Tabelle Zählerstände. rc=" + std::to_string(rc) + "  " +
                          LetzterFehler);
                ScreenLogZeile(logGrid, detail.Caption());
                LogSchreiben(detail.Caption());
              }
            }
            // This cancel check runs only in the table branch and skips the portal step for this
            // input.
            if (status.Caption() == "Abbrechen" || AbbruchAlle == "AbbrechenAlle") break;
          }
        }
      }
      // Runs for every input, free ones included, except for Mandant 2599.
      if (MandantNr != "2599" && portal && ado_ZStaende.State() == db::adStateOpen) {
        PortalSchritt(record, i, offset, dateiNr, status, detail, logGrid);
      }
    }
    // A station's current values are read once per entry, and not after a cancel.
    const bool cancelled = AbbruchAlle == "AbbrechenAlle" || AbbruchAlle == "Abbrechen" ||
                           status.Caption() == "Abbrechen";
    if (!cancelled) QuelmStationSchritt(record, logGrid);
    // Hidden on every normal end, cancelled or not.
    if (progress != nullptr) progress->setVisible(false);
    Zeige(detail, status, "Fertig mit einlesen");
    return vb::Variant();
  } catch (const std::exception& error) {
    // The error number is available only from a VbError; other exceptions report 0.
    const auto* vbError = dynamic_cast<const vb::VbError*>(&error);
    LetzterFehler = "Fehler Tolv_ZaehlerstaendeEintragen : Err =  " +
                    std::to_string(vbError != nullptr ? vbError->Number() : 0) + "   " +
                    error.what();
    LogSchreiben(LetzterFehler);
    return vb::Variant(int16_t{-99});
  }
}

}  // namespace orvo
