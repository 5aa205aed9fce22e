#pragma once

#include <functional>
#include <string>

#include "platform/vb/variant.h"

// The error rule of the meter loaders: every step runs on its own; a step that fails keeps
// its error text in LetzterFehler, is reported to the loader's handler and leaves its field
// as it was, and the load goes on with the next step. A test that fails counts as passed,
// so the load goes on inside the part the test guards.
namespace orvo {

class LoadSteps {
 public:
  // `on_error` is called after LetzterFehler took the text of a failed step.
  explicit LoadSteps(std::function<void()> on_error) : on_error_(std::move(on_error)) {}

  void Run(const std::function<void()>& step) const;
  bool Test(const std::function<bool()>& test) const;

 private:
  std::function<void()> on_error_;
};

// Helpers of the source-kind rules that both loaders share.

// The number that `text` reads as (VB Val), 0 when it reads as none.
int32_t NumberOf(const platform::vb::Variant& value);
// The number that the first ";"-field of `text` reads as.
int32_t FirstFieldNumber(const platform::vb::Variant& text);
// True when `text` in capitals contains `upper`.
bool ContainsUpper(const std::string& text, const char* upper);

}  // namespace orvo
