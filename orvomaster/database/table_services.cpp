#include "orvomaster/database/table_services.h"

#include <stdlib.h>

#include <QComboBox>
#include <QString>
#include <cerrno>
#include <exception>
#include <filesystem>
#include <system_error>

#include "orvomaster/database/state.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/file_services.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/ado_enums.h"
#include "platform/db/recordset.h"
#include "platform/fs/file_errors.h"
#include "platform/fs/path_map.h"
#include "platform/text/replacement_file.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

namespace db = platform::db;
namespace fs = platform::fs;
namespace text = platform::text;
namespace vb = platform::vb;

// Whether a table of this kind belongs in the list under the base database's engine type.
bool Listed(const std::string& name, const std::string& type, const std::string& filter) {
  switch (DBTypBasis) {
    case 1:
      if (type != "TABLE" && type != "LINK") return false;
      return filter.empty() || vb::InStr(vb::UCase(name), vb::UCase(filter)) > 0;
    case 2:
    case 3:
    case 5:
      return type == "TABLE";
    default:
      return false;
  }
}

// Removes a folder with what it holds when it goes.
struct FolderRemoval {
  std::string folder;
  ~FolderRemoval() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

// Saves the recordset as XML to `target` (a path of this machine), replacing a file there
// only once the new one is complete: the recordset saves into a private folder made beside
// the target, and from there the file takes the target's place through a ReplacementFile.
void SaveReplacing(db::Recordset& recordset, const std::string& target) {
  std::string staging = target + ".XXXXXX";
  if (::mkdtemp(staging.data()) == nullptr) fs::RaiseFileError(errno, target);
  const FolderRemoval removal{staging};
  const std::string saved = staging + "/" + std::filesystem::path(target).filename().string();
  recordset.Save(saved, db::adPersistXML);
  text::ReplacementFile file;
  if (!file.Open(target) || !file.CopyFrom(saved) || !file.Commit()) {
    fs::RaiseFileError(errno, target);
  }
}

}  // namespace

void ADO_TabellenListeFuellen(db::Connection& connection, QComboBox& list,
                              const std::string& filter) {
  try {
    list.clear();
    db::Recordset tables = connection.OpenSchema(db::adSchemaTables);
    for (; !tables.Eof(); tables.MoveNext()) {
      const std::string name = vb::CStr(tables.Fields("TABLE_NAME").Value());
      const std::string type = vb::CStr(tables.Fields("TABLE_TYPE").Value());
      if (Listed(name, type, filter)) list.addItem(QString::fromStdString(name));
    }
    tables.Close();
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
  }
}

int16_t ADO_DB_SQL_Export_Nach_Datei(db::Connection& connection, const std::string& sql,
                                     const std::string& path) {
  try {
    // The usual test of the file (a missing one is logged, an empty one cleared away); a file
    // with contents stays until the new one replaces it.
    try {
      IfExistFile(path);
    } catch (const std::exception&) {
    }
    db::Recordset recordset;
    recordset.Open(sql, connection, db::adOpenForwardOnly, db::adLockUnspecified,
                   db::adCmdUnspecified);
    SaveReplacing(recordset, fs::ResolvePath(path));
    recordset.Close();
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return -99;
  }
}

std::string ADO_GetBasisTarif(const vb::Variant& group) {
  bool not_found = false;
  return ADO_GetTabellenFeld(adobasis, "TaGrp", "TaGrp_nr", group, "BasisTarif", "", false,
                             not_found);
}

}  // namespace orvo
