// CreateObject: the VB function that creates an automation object by its ProgID.
#ifndef PLATFORM_AUTOMATION_CREATE_OBJECT_H_
#define PLATFORM_AUTOMATION_CREATE_OBJECT_H_

#include <string_view>

#include "platform/automation/object.h"

namespace platform::automation {

// Finds the class of `prog_id` in the registry file (a version-independent ProgID follows its
// CurVer key), loads its InprocServer32 library (once per process; it stays loaded), asks its
// DllGetClassObject for the class object and creates an object. Any failure raises error 429
// whose description names the ProgID and the cause.
Object CreateObject(std::string_view prog_id);

}  // namespace platform::automation

#endif  // PLATFORM_AUTOMATION_CREATE_OBJECT_H_
