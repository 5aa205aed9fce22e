#include "orvomaster/database/db_settings_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <exception>

#include "orvomaster/database/connection_settings_boxes.h"
#include "orvomaster/database/db_settings_grid.h"
#include "orvomaster/foundation/file_services.h"
#include "orvomaster/foundation/grid_text_file.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/file_errors.h"
#include "platform/fs/path_map.h"
#include "platform/text/replacement_file.h"
#include "platform/ui/flex_grid.h"

namespace orvo {

std::string DBEinstellungenDatei() { return DBPath + "DBEinstellungen.cfg"; }

void PasswortSpalteLeeren(platform::ui::FlexGrid& grid) {
  if (grid.Cols() <= kDBEinstellungenPasswortSpalte) return;
  for (int32_t row = 1; row < grid.Rows(); ++row) {
    grid.SetTextMatrix(row, kDBEinstellungenPasswortSpalte, "");
  }
}

bool DBEinstellungenLaden(platform::ui::FlexGrid& grid) {
  const std::string datei = DBEinstellungenDatei();
  if (!IfExistPath(datei)) return false;
  try {
    FlexGridAusDatei(grid, datei);
  } catch (const std::exception&) {
    // What was read stays.
  }
  try {
    PasswortSpalteLeeren(grid);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
  } catch (const std::exception&) {
    // A grid that came back with too few rows or columns keeps its layout.
  }
  return true;
}

bool DBEinstellungenSpeichern(platform::ui::FlexGrid& grid) {
  ADO_DBNrListeSpeichern(MandantSuffix, grid);
  PasswortSpalteLeeren(grid);
  const std::string native = platform::fs::ResolvePath(DBEinstellungenDatei());
  try {
    // The grid text is complete before the file is touched, and the old file stays until the
    // new one is on disk: a refused grid or a failed write leaves it as it was.
    const std::string line = ";" + FlexGridAlsText(grid, false) + "\r\n";
    platform::text::ReplacementFile file;
    if (!file.Open(native) || !file.SetMode(S_IRUSR | S_IWUSR) || !file.Write(line) ||
        !file.Commit()) {
      platform::fs::RaiseFileError(errno, native);
    }
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    return false;
  }
  return true;
}

void DBEinstellungenZeileSetzen(platform::ui::FlexGrid& grid, int16_t dbNr, int16_t typ,
                                const DBConnectFelder& felder) {
  const int32_t row = dbNr + 1;
  grid.SetTextMatrix(row, 1, std::to_string(typ));
  grid.SetTextMatrix(row, 2, felder.user);
  grid.SetTextMatrix(row, kDBEinstellungenPasswortSpalte, "");
  grid.SetTextMatrix(row, 4, felder.server);
  grid.SetTextMatrix(row, 5, felder.port);
  grid.SetTextMatrix(row, 6, felder.dbname);
  grid.SetTextMatrix(row, 7, felder.treiber);
}

}  // namespace orvo
