// The control objects of the server as the C boundary hands them out, and its class object.
#ifndef MBUSCONTROL_INTERFACE_CONTROL_OBJECT_H_
#define MBUSCONTROL_INTERFACE_CONTROL_OBJECT_H_

#include "platform/automation/automation_abi.h"

namespace mbus {

// The class object: creates control objects, each counted until its release.
const OrvoClassObject* ControlClassObject();

// The number of control objects not yet released.
int LiveControlObjects();

}  // namespace mbus

#endif  // MBUSCONTROL_INTERFACE_CONTROL_OBJECT_H_
