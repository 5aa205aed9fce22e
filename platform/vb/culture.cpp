/*
 * Keeps one process-wide culture, created on first use from the German defaults and replaced
 * wholesale by SetCurrentCulture.
 */
#include "platform/vb/culture.h"

namespace platform::vb {
namespace {

Culture& Current() {
  static Culture culture = GermanCulture();
  return culture;
}

}  // namespace

Culture GermanCulture() { return Culture{}; }

const Culture& CurrentCulture() { return Current(); }

void SetCurrentCulture(const Culture& culture) { Current() = culture; }

}  // namespace platform::vb
