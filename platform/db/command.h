#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/ado_enums.h"
#include "platform/vb/variant.h"

namespace platform::db {

class Connection;
class ConnectionCore;
class Recordset;

// An ADO Command: an SQL text with "?" placeholders and the values bound to them, run on a
// connection. The statement is prepared once and reused for every Execute with the same
// text; values reach the engine only as bound parameters.
class Command {
 public:
  Command();
  ~Command();

  void SetActiveConnection(const Connection& connection);
  std::string CommandText() const { return text_; }
  void SetCommandText(std::string_view text) { text_ = std::string(text); }

  // Parameters, in the order of the placeholders: Append adds one (as
  // Parameters.Append CreateParameter(...) does), SetParameter changes one (0-based).
  void AppendParameter(const vb::Variant& value);
  void SetParameter(int index, const vb::Variant& value);
  vb::Variant Parameter(int index) const;
  int ParameterCount() const { return static_cast<int>(parameters_.size()); }

  // Runs the text: a query returns an open read-only recordset, any other statement a
  // closed one and the rows changed in `records_affected`. 3709 without an open
  // connection; 3265 for a parameter index out of range.
  Recordset Execute(vb::Variant* records_affected = nullptr);

 private:
  std::shared_ptr<ConnectionCore> core_;
  int cursor_location_ = adUseServer;
  std::string text_;
  std::vector<vb::Variant> parameters_;
};

}  // namespace platform::db
