#include "orvomaster/database/table_services.h"

#include <QComboBox>
#include <QString>
#include <cstdio>
#include <exception>

#include "orvomaster/database/state.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/file_services.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/ado_enums.h"
#include "platform/db/recordset.h"
#include "platform/fs/path_map.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

namespace db = platform::db;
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
    try {
      if (IfExistFile(path)) std::remove(platform::fs::ResolvePath(path).c_str());
    } catch (const std::exception&) {
    }
    db::Recordset recordset;
    recordset.Open(sql, connection, db::adOpenForwardOnly, db::adLockUnspecified,
                   db::adCmdUnspecified);
    recordset.Save(platform::fs::ResolvePath(path), db::adPersistXML);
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
