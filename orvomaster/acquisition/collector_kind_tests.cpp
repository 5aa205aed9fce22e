/*
 * Both tests count a "Z" anywhere in the upper-cased name as a station. On the type text they
 * differ: ShowsAsStation accepts "MULTI" in any case, while ReadsAsStation needs exactly "QUELM"
 * or, in any case, "MULTIBOX". The word search is a plain case-sensitive substring search.
 */
#include "orvomaster/acquisition/collector_kind_tests.h"

#include <initializer_list>
#include <string>

#include "platform/vb/strings.h"

namespace orvo {
namespace {

bool HoldsAny(const std::string& text, std::initializer_list<const char*> words) {
  for (const char* word : words) {
    if (text.find(word) != std::string::npos) return true;
  }
  return false;
}

bool NameHoldsZ(const TolvTyp& record) {
  return platform::vb::UCase(record.iername).find('Z') != std::string::npos;
}

}  // namespace

bool ShowsAsStation(const TolvTyp& record) {
  return NameHoldsZ(record) ||
         HoldsAny(platform::vb::UCase(record.IERTyp), {"QUELM", "MULTI", "MOD", "MB"});
}

bool ReadsAsStation(const TolvTyp& record) {
  return NameHoldsZ(record) || record.IERTyp == "QUELM" ||
         HoldsAny(platform::vb::UCase(record.IERTyp), {"MULTIBOX", "MOD", "MB"});
}

}  // namespace orvo
