#include "orvomaster/rawtools/bound_count.h"

#include "platform/db/command.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

int32_t AnzahlGebunden(db::Connection& connection, const std::string& sql,
                       const std::vector<vb::Variant>& werte) {
  db::Command command;
  command.SetActiveConnection(connection);
  command.SetCommandText(sql);
  for (const vb::Variant& wert : werte) command.AppendParameter(wert);
  db::Recordset rs = command.Execute();
  const int32_t anzahl = rs.Eof() ? 0 : vb::CLng(vb::Variant(rs.Fields(0).Value()));
  rs.Close();
  return anzahl;
}

}  // namespace orvo
