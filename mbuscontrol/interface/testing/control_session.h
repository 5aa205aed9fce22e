// Control objects of the in-process server for the interface tests, created as a container
// creates one: the class-object reset, then an object, driven by member name.
#ifndef MBUSCONTROL_INTERFACE_TESTING_CONTROL_SESSION_H_
#define MBUSCONTROL_INTERFACE_TESTING_CONTROL_SESSION_H_

#include "mbuscontrol/interface/control_object.h"
#include "mbuscontrol/interface/control_state.h"
#include "platform/automation/object.h"

namespace mbus::testing {

// A new control object after a class-object reset (channel 0 new and current).
inline platform::automation::Object NewControl() {
  ResetForClassObject();
  OrvoObjectHandle handle{};
  ControlClassObject()->create_instance(&handle);
  return platform::automation::Object(handle);
}

}  // namespace mbus::testing

#endif  // MBUSCONTROL_INTERFACE_TESTING_CONTROL_SESSION_H_
