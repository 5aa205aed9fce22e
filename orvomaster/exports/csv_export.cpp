#include "orvomaster/exports/csv_export.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <vector>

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
#include "platform/vb/strings.h"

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

std::string Tag(vb::VbDate tag) { return vb::Format(tag, "dd.mm.yyyy"); }

// Appends the file lines of an export grid to `zeilen`: its header row when `mitKopf`, then
// the rows with a time in column 0.
void GridZeilen(const platform::ui::FlexGrid& grid, bool mitKopf,
                std::vector<std::string>& zeilen) {
  for (int32_t row = mitKopf ? 0 : 1; row < grid.Rows(); ++row) {
    if (row > 0 && grid.TextMatrix(row, 0).empty()) continue;
    std::string zeile;
    for (int32_t col = 0; col < grid.Cols(); ++col) zeile += Zelle(grid.TextMatrix(row, col)) + ";";
    zeilen.push_back(zeile + "\r\n");
  }
}

// Writes the lines under a temporary name that replaces `path` only when complete.
bool ZeilenSchreiben(const std::vector<std::string>& zeilen, const std::string& path) {
  platform::text::ReplacementFile datei;
  bool ok = datei.Open(platform::fs::ToNativePath(path));
  for (size_t i = 0; ok && i < zeilen.size(); ++i) ok = datei.Write(zeilen[i]);
  if (ok) ok = datei.Commit();
  if (!ok) LetzterFehler = std::strerror(errno);
  return ok;
}

}  // namespace

bool ExportGridSchreiben(const platform::ui::FlexGrid& grid, const std::string& path) {
  std::vector<std::string> zeilen;
  GridZeilen(grid, true, zeilen);
  return ZeilenSchreiben(zeilen, path);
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
      throw std::runtime_error(kLastSendKeinDatum + lastSend);
    }
    const vb::VbDate heute = vb::Date();
    // Whole days: a time in the field does not count.
    const vb::VbDate vonTag{
        std::floor(vb::DateAdd("d", 1, vb::CDate(vb::Variant(lastSend))).serial)};
    if (Tag(vonTag) == Tag(heute)) return 0;
    // An empty folder would put the file into the root of the file system.
    if (vb::Trim(FtpExportPfad).empty()) throw std::runtime_error(kKeinExportPfad);
    grid1Zeile(Jetzt() + "Erzeuge ftp-Export Datei von " + Tag(vonTag) + " bis " + Tag(heute));

    if (MandantNr != "1450") {
      int32_t iernr = 0;
      ADO_Tolv_GetInfoAll(AktTolv, iernr);
    } else {
      ADO_Tolv_GetZaehlerMaxTm(AktTolv);
    }
    if (FtpExportPfad.back() != '\\') FtpExportPfad += "\\";

    // The period in pieces of whole days that the grid holds, each up to its end day's 00:00.
    // A piece without data is passed; a piece that cannot be built ends the export with the
    // days before it.
    const int32_t tageJeStueck = std::max(1, RohdatenGridZeilen(AktTolv) / 96);
    std::vector<std::string> zeilen;
    vb::VbDate fertigBis = vonTag;       // the first day not yet looked at
    vb::VbDate geschriebenBis = vonTag;  // the first day after the last piece in the file
    bool gemeldet = false;
    platform::ui::FlexGrid grid;
    do {
      const vb::VbDate bis = std::min(vb::DateAdd("d", tageJeStueck, fertigBis), heute);
      const std::string von = Tag(fertigBis);
      const int32_t rc =
          vb::CLng(ADO_RohdatenInGridLaden(AktTolv, grid, vb::Variant(von), vb::Variant(Tag(bis))));
      if (rc == 0) {
        GridZeilen(grid, zeilen.empty(), zeilen);
        geschriebenBis = bis;
      } else if (rc != -2) {
        // -2: the counter file is read past the piece but holds no row in it, nothing to send.
        // Data not yet read past the piece (-1, or -4 from an analog file) and failed queries
        // (-99) end the export here.
        const std::string text =
            "Fehler beim erzeugen ftp-Exportgrid von " + von + " bis " + Tag(bis);
        melden(text, text);
        gemeldet = true;
        break;
      }
      fertigBis = bis;
    } while (fertigBis < heute);
    if (geschriebenBis <= vonTag) {
      // Nothing to write: the first piece failed, or no piece held data (reported with the
      // whole period). The same days are due again next time.
      if (!gemeldet) {
        const std::string text =
            "Fehler beim erzeugen ftp-Exportgrid von " + Tag(vonTag) + " bis " + Tag(fertigBis);
        melden(text, text);
      }
      return 0;
    }

    // The file is named after the last day of its last piece, and only that day counts as
    // sent: days of empty pieces after it are looked at again by the next export.
    const vb::VbDate letzterTag = vb::DateAdd("d", -1, geschriebenBis);
    const std::string pfad =
        FtpExportPfad + AktTolv.iername + "_" + vb::Format(letzterTag, "yyyymmdd") + ".csv";
    bool gespeichert = false;
    if (!DateinameErlaubt(AktTolv.iername)) {
      LetzterFehler = "Datensammlername als Dateiname nicht erlaubt";
    } else {
      LetzterFehler.clear();
      gespeichert = ZeilenSchreiben(zeilen, pfad);
    }
    if (!gespeichert) {
      melden("Fehler speichern " + pfad, "Fehler speichern : " + pfad + " " + LetzterFehler);
    } else {
      melden("Datei gespeichert " + pfad, "Datei gespeichert : " + pfad);
      platform::ini::WritePrivateProfileString("ADOMaster" + MandantSuffix, "ftpExportLastSendTag",
                                               Tag(letzterTag), kOrvoIni);
      lastSend = Tag(letzterTag);
    }
    return 0;
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    LogSchreiben("Fehler in ErzeugeExportDatei : " + LetzterFehler);
    return -1;
  }
}

}  // namespace orvo
