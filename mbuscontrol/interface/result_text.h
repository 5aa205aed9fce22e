// The texts of get results handed over the C boundary, each given back by the caller through
// free_value. A thread keeps one given-back buffer of the small size for its next result, so
// that the many short texts of the record getters are not each allocated and freed.
#ifndef MBUSCONTROL_INTERFACE_RESULT_TEXT_H_
#define MBUSCONTROL_INTERFACE_RESULT_TEXT_H_

#include <string_view>

namespace mbus {

// A zero-terminated copy of `text` for a result; nullptr when no memory is left.
char* NewResultText(std::string_view text);

// Gives back a text of NewResultText (nullptr is allowed).
void FreeResultText(char* text);

}  // namespace mbus

#endif  // MBUSCONTROL_INTERFACE_RESULT_TEXT_H_
