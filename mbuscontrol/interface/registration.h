// The registry keys of this build's server, as its registration script writes them with the
// module path, and the keys its unregistration removes (all but the CLSID root).
#ifndef MBUSCONTROL_INTERFACE_REGISTRATION_H_
#define MBUSCONTROL_INTERFACE_REGISTRATION_H_

#include <string>

namespace mbus {

// Writes the keys with `module_path` (absolute) into the registry file; false when the file
// cannot be written.
bool RegisterServer(const std::string& module_path);

// Removes the keys; false when the file cannot be written.
bool UnregisterServer();

}  // namespace mbus

#endif  // MBUSCONTROL_INTERFACE_REGISTRATION_H_
