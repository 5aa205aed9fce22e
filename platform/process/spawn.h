#pragma once

#include <string>
#include <vector>

// Starting another program the way the shell's "start and forget" did: the program runs on
// its own and the caller goes on at once.
namespace platform::process {

// Starts `program` (a path; no search through PATH) with `arguments` as its argv[1] onward, in
// a session of its own, its standard streams on the null device and no other descriptor of
// this process open in it. Nobody waits for it: a thread of its own collects its exit status,
// so no zombie is left behind. Returns the child's process id, or -1 with the reason in
// `error`.
int StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                  std::string* error = nullptr);

}  // namespace platform::process
