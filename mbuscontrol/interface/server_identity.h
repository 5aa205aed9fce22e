// The identity of this build of the control server: the multi-channel build (130 channels)
// and the four-channel build register under names and class ids of their own, so both can be
// installed and loaded side by side.
#ifndef MBUSCONTROL_INTERFACE_SERVER_IDENTITY_H_
#define MBUSCONTROL_INTERFACE_SERVER_IDENTITY_H_

namespace mbus {

struct ServerIdentity {
  const char* prog_id;                 // versioned ProgID
  const char* version_independent_id;  // follows CurVer to prog_id
  const char* description;             // the class's description
  const char* clsid;                   // "{...}"
  const char* type_library;            // "{...}"
};

// The identity of the build this code is compiled into.
const ServerIdentity& ThisServer();

}  // namespace mbus

#endif  // MBUSCONTROL_INTERFACE_SERVER_IDENTITY_H_
