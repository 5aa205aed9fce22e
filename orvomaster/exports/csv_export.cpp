#include "orvomaster/exports/csv_export.h"

#include <cerrno>
#include <cstring>
#include <exception>

#include "orvomaster/acquisition/collector_record_load.h"
#include "orvomaster/acquisition/newest_readings.h"
#include "orvomaster/acquisition/raw_data_grid.h"
#include "orvomaster/database/connection_settings.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/exports/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/path_map.h"
#include "platform/ini/ini_file.h"
#include "platform/text/replacement_file.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/format.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// A cell as the file holds it: no ";" and no line break or TAB inside a line.
std::string Zelle(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += ' ';
      ++i;
    } else if (c == ';' || c == '\t' || c == '\r' || c == '\n') {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

// True for a collector name that can stand in a file name of the export folder.
bool DateinameErlaubt(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find("..") == std::string::npos;
}

std::string Jetzt() { return vb::CStr(vb::Variant(vb::Now())); }

}  // namespace

bool ExportGridSchreiben(const platform::ui::FlexGrid& grid, const std::string& path) {
  platform::text::ReplacementFile datei;
  const std::string nativ = platform::fs::ToNativePath(path);
  bool ok = datei.Open(nativ);
  for (int32_t row = 0; ok && row < grid.Rows(); ++row) {
    if (row > 0 && grid.TextMatrix(row, 0).empty()) continue;
    std::string zeile;
    for (int32_t col = 0; col < grid.Cols(); ++col) zeile += Zelle(grid.TextMatrix(row, col)) + ";";
    ok = datei.Write(zeile + "\r\n");
  }
  if (ok) ok = datei.Commit();
  if (!ok) LetzterFehler = std::strerror(errno);
  return ok;
}

int32_t ErzeugeExportDatei(std::string& lastSend, std::string& txtMasterMail,
                           const std::function<void(const std::string&)>& grid1Zeile) {
  auto melden = [&](const std::string& log, const std::string& text) {
    LogSchreiben(log);
    grid1Zeile(Jetzt() + text);
    txtMasterMail += Jetzt() + "\t" + text + "\r";
  };
  try {
    if (!vb::IsDate(vb::Variant(lastSend))) {
      throw std::runtime_error("Typen unverträglich");
    }
    const vb::VbDate heute = vb::Date();
    const vb::VbDate vonTag = vb::DateAdd("d", 1, vb::CDate(vb::Variant(lastSend)));
    const std::string von = vb::Format(vonTag, "dd.mm.yyyy");
    const std::string bis = vb::Format(heute, "dd.mm.yyyy");
    if (von == bis) return 0;
    grid1Zeile(Jetzt() + "Erzeuge ftp-Export Datei von " + von + " bis " + bis);

    if (MandantNr != "1450") {
      int32_t iernr = 0;
      ADO_Tolv_GetInfoAll(AktTolv, iernr);
    } else {
      ADO_Tolv_GetZaehlerMaxTm(AktTolv);
    }

    platform::ui::FlexGrid grid;
    if (vb::CLng(ADO_RohdatenInGridLaden(AktTolv, grid, vb::Variant(von), vb::Variant(bis))) != 0) {
      const std::string text = "Fehler beim erzeugen ftp-Exportgrid von " + von + " bis " + bis;
      melden(text, text);
      return 0;
    }
    if (FtpExportPfad.empty() || FtpExportPfad.back() != '\\') FtpExportPfad += "\\";
    const std::string gestern = vb::Format(vb::DateAdd("d", -1, heute), "dd.mm.yyyy");
    const std::string pfad = FtpExportPfad + AktTolv.iername + "_" +
                             vb::Format(vb::DateAdd("d", -1, heute), "yyyymmdd") + ".csv";
    bool gespeichert = false;
    if (!DateinameErlaubt(AktTolv.iername)) {
      LetzterFehler = "Datensammlername als Dateiname nicht erlaubt";
    } else {
      LetzterFehler.clear();
      gespeichert = ExportGridSchreiben(grid, pfad);
    }
    if (!gespeichert) {
      melden("Fehler speichern " + pfad, "Fehler speichern : " + pfad + " " + LetzterFehler);
    } else {
      melden("Datei gespeichert " + pfad, "Datei gespeichert : " + pfad);
      platform::ini::WritePrivateProfileString("ADOMaster" + MandantSuffix, "ftpExportLastSendTag",
                                               gestern, kOrvoIni);
      lastSend = gestern;
    }
    return 0;
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    LogSchreiben("Fehler in ErzeugeExportDatei : " + LetzterFehler);
    return -1;
  }
}

}  // namespace orvo
