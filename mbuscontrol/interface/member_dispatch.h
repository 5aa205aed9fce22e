// The dispatcher of the control interface: runs one entry of the dispatch table with
// arguments of the C boundary, inside a MemberScope. Members of later work have no handler and
// give their preset result (-1 or the empty text) or do nothing.
#ifndef MBUSCONTROL_INTERFACE_MEMBER_DISPATCH_H_
#define MBUSCONTROL_INTERFACE_MEMBER_DISPATCH_H_

#include <cstdint>

#include "mbuscontrol/interface/dispatch_table.h"
#include "platform/automation/automation_abi.h"

namespace mbus {

// ORVO_S_OK, or ORVO_DISP_E_MEMBERNOTFOUND (no such entry), ORVO_DISP_E_BADPARAMCOUNT or
// ORVO_DISP_E_TYPEMISMATCH (an argument neither Empty nor of the parameter's type). A get's
// value goes to *result; its text is one of NewResultText (result_text.h).
int32_t InvokeEntry(int32_t dispid, MemberKind kind, const OrvoValue* args, int32_t count,
                    OrvoValue* result);

}  // namespace mbus

#endif  // MBUSCONTROL_INTERFACE_MEMBER_DISPATCH_H_
