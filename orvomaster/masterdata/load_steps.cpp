/*
 * Runs loader steps so that an exception does not leave the loader: its text goes to LetzterFehler
 * and the handler is called. Also provides small text-to-number helpers for the loaders.
 */
#include "orvomaster/masterdata/load_steps.h"

#include <cmath>
#include <exception>

#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/state.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace vb = platform::vb;

void LoadSteps::Run(const std::function<void()>& step) const {
  try {
    step();
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    on_error_();
  }
}

bool LoadSteps::Test(const std::function<bool()>& test) const {
  try {
    return test();
  } catch (const std::exception& e) {
    LetzterFehler = e.what();
    on_error_();
    // A test that throws returns true, so the part it guards still runs.
    return true;
  }
}

int32_t NumberOf(const vb::Variant& value) {
  // Val reads the leading number, so "12abc" gives 12 and "x" gives 0; the cast truncates.
  return static_cast<int32_t>(vb::Val(vb::CStr(value)));
}

int32_t FirstFieldNumber(const vb::Variant& text) {
  // "7;abc" gives 7.
  return static_cast<int32_t>(vb::Val(TextFieldGet(text, 0, ";")));
}

bool ContainsUpper(const std::string& text, const char* upper) {
  return vb::UCase(text).find(upper) != std::string::npos;
}

}  // namespace orvo
