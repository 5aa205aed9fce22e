#include "orvomaster/portal/name_match.h"

#include "platform/vb/strings.h"

namespace orvo {

namespace vb = platform::vb;

bool SameName(const std::string& a, const std::string& b) { return vb::UCase(a) == vb::UCase(b); }

NameMatch MatchName(const std::vector<NamedRow>& rows, const std::string& name) {
  const std::string wanted = vb::UCase(name);
  for (const NamedRow& row : rows) {
    if (vb::UCase(row.name) == wanted) return {row.id, 0};
  }
  NameMatch match;
  for (const NamedRow& row : rows) {
    if (vb::UCase(row.name).find(wanted) == std::string::npos) continue;
    if (match.partial_matches++ == 0) match.id = row.id;
  }
  return match;
}

}  // namespace orvo
