#include "orvomaster/database/basis_maintenance.h"

#include <exception>
#include <optional>
#include <string>

#include "orvomaster/database/connect_engine.h"
#include "orvomaster/database/dao_basis.h"
#include "orvomaster/database/database_compaction.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/program_end.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/dao_engine.h"
#include "platform/ui/message_box.h"

namespace orvo {
namespace {

using platform::ui::MsgBox;

// The buttons Cancel, Try Again and Continue of the backup message; any of them ends the
// action.
constexpr int kAbbrechenWiederholenWeiter = 6;

void SicherungFehlgeschlagen(const std::string& datei, BasisWartungArt art) {
  MsgBox("Datenbank konnte nicht gesichert werden. " + LetzterFehler + "\r\r" + datei + "\r\r" +
             (art == BasisWartungArt::kKomprimieren ? "Die Komprimierung wird nicht durchgeführt"
                                                    : "Die Reparatur wird nicht durchgeführt"),
         kAbbrechenWiederholenWeiter, "Datenbank Repatatur");
}

// Compacts the file; false after telling the operator why not.
bool Komprimieren(const std::string& datei) {
  const int16_t schritt = ADO_CompressDB(datei);
  if (schritt == -1 || schritt == -2) {
    SicherungFehlgeschlagen(datei, BasisWartungArt::kKomprimieren);
    return false;
  }
  if (schritt != 0) {
    MsgBox("Fehler beim Versuch die Datenbank zu komprimieren : " + LetzterFehler);
    return false;
  }
  MsgBox("Datenbank erfolgreich komprimiert.");
  return true;
}

// Repairs the file after a backup copy; false after telling the operator why not. The
// connections open on the file are opened again when the hold ends.
bool Reparieren(const std::string& datei) {
  std::optional<FileReplacementHold> hold;
  try {
    hold.emplace(datei);
    MakeBackupCopy(datei);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    SicherungFehlgeschlagen(datei, BasisWartungArt::kReparieren);
    return false;
  }
  try {
    platform::db::dao::DBEngine().RepairDatabase(datei);
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    MsgBox("Fehler beim Versuch die Datenbank zu reparieren : " + LetzterFehler +
           "\r\rEs muß eine Datensicherung zurückgespielt werden.");
    return false;
  }
  MsgBox("Datenbank erfolgreich repariert.");
  return true;
}

}  // namespace

bool BasisDatenbankWarten(BasisWartungArt art) {
  const std::string datei = DBPath + BasisDBName;
  const bool fertig =
      art == BasisWartungArt::kKomprimieren ? Komprimieren(datei) : Reparieren(datei);
  if (!fertig) return false;
  BasisOffen = 0;
  if (!OeffneBasisMDB(daoBasis, DBPath, "basis.mdb", BasisOffen)) {
    MsgBox(
        "Datenbank konnte nicht geöffnet werden. Eine Datensicherung muß zurückgespielt "
        "werden.");
    ProgrammBeenden();
    return false;
  }
  return true;
}

}  // namespace orvo
