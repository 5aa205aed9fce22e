#ifndef MBUSCONTROL_ENGINE_TESTING_LANGUAGE_TESTING_H_
#define MBUSCONTROL_ENGINE_TESTING_LANGUAGE_TESTING_H_

#include "mbuscontrol/engine/language_texts.h"

namespace mbus {

// Test helper: selects a language for one scope and restores the previous one.
class ScopedLanguage {
 public:
  explicit ScopedLanguage(int language) : saved_(MBusLanguage.load()) { MBusLanguage = language; }
  ~ScopedLanguage() { MBusLanguage = saved_; }
  ScopedLanguage(const ScopedLanguage&) = delete;
  ScopedLanguage& operator=(const ScopedLanguage&) = delete;

 private:
  int saved_;
};

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_TESTING_LANGUAGE_TESTING_H_
