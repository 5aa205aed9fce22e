#include "platform/automation/object.h"

#include <string>
#include <utility>

#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace platform::automation {
namespace {

constexpr int kMaxParameters = 16;

// An argument in the form the member takes: kept texts stay alive until the call returns.
struct Argument {
  OrvoValue value{ORVO_VT_EMPTY, 0, nullptr};
  std::string text;
};

Argument Coerce(const vb::Variant& arg, int32_t type) {
  Argument out;
  if (arg.IsEmpty()) return out;
  try {
    if (type == ORVO_VT_STRING) {
      out.text = vb::CStr(arg);
      out.value.type = ORVO_VT_STRING;
    } else {
      out.value.type = ORVO_VT_LONG;
      out.value.long_value = vb::CLng(arg);
    }
  } catch (const vb::VbError& error) {
    // Null and texts that are no number cannot be passed; an overflow stays an overflow.
    if (error.Number() == vb::kErrOverflow) throw;
    vb::Raise(vb::kErrTypeMismatch);
  }
  return out;
}

[[noreturn]] void RaiseMemberNotSupported(std::string_view name) {
  vb::Raise(kErrMemberNotSupported,
            "Objekt unterstützt diese Eigenschaft oder Methode nicht: " + std::string(name));
}

[[noreturn]] void RaiseWrongArgumentCount(std::string_view name) {
  vb::Raise(
      kErrWrongArgumentCount,
      "Falsche Anzahl an Argumenten oder ungültige Eigenschaftszuweisung: " + std::string(name));
}

}  // namespace

Object::~Object() {
  if (handle_.object != nullptr) handle_.functions->release(handle_.object);
}

Object::Object(Object&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}

Object& Object::operator=(Object&& other) noexcept {
  if (this != &other) {
    if (handle_.object != nullptr) handle_.functions->release(handle_.object);
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

int32_t Object::DispId(std::string_view name) {
  if (IsNothing()) vb::Raise(vb::kErrObjectVariableNotSet);
  const std::string text(name);
  int32_t dispid = -1;
  if (handle_.functions->get_ids_of_names(handle_.object, text.c_str(), &dispid) != ORVO_S_OK) {
    RaiseMemberNotSupported(name);
  }
  return dispid;
}

vb::Variant Object::Invoke(std::string_view name, std::initializer_list<int32_t> kinds,
                           const std::vector<vb::Variant>& args) {
  const int32_t dispid = DispId(name);
  int32_t types[kMaxParameters];
  int32_t count = 0;
  int32_t kind = 0;
  for (int32_t k : kinds) {
    if (handle_.functions->describe(handle_.object, dispid, k, &count, types, kMaxParameters) ==
        ORVO_S_OK) {
      kind = k;
      break;
    }
  }
  if (kind == 0) RaiseMemberNotSupported(name);
  if (count != static_cast<int32_t>(args.size()) || count > kMaxParameters) {
    RaiseWrongArgumentCount(name);
  }
  std::vector<Argument> coerced;
  coerced.reserve(args.size());
  for (size_t i = 0; i < args.size(); ++i) coerced.push_back(Coerce(args[i], types[i]));
  std::vector<OrvoValue> values;
  for (Argument& a : coerced) {
    if (a.value.type == ORVO_VT_STRING) a.value.text = a.text.data();
    values.push_back(a.value);
  }
  OrvoValue result{ORVO_VT_EMPTY, 0, nullptr};
  const int32_t hr = handle_.functions->invoke(handle_.object, dispid, kind, values.data(),
                                               static_cast<int32_t>(values.size()), &result);
  if (hr == ORVO_DISP_E_BADPARAMCOUNT) RaiseWrongArgumentCount(name);
  if (hr == ORVO_DISP_E_TYPEMISMATCH) vb::Raise(vb::kErrTypeMismatch);
  if (hr != ORVO_S_OK) RaiseMemberNotSupported(name);
  vb::Variant out;
  if (result.type == ORVO_VT_LONG) {
    out = vb::Variant::Long(result.long_value);
  } else if (result.type == ORVO_VT_STRING) {
    out = vb::Variant(std::string(result.text != nullptr ? result.text : ""));
    handle_.functions->free_value(&result);
  }
  return out;
}

vb::Variant Object::Get(std::string_view name, std::initializer_list<vb::Variant> args) {
  return Invoke(name, {ORVO_INVOKE_GET, ORVO_INVOKE_METHOD}, std::vector<vb::Variant>(args));
}

void Object::Put(std::string_view name, const vb::Variant& value,
                 std::initializer_list<vb::Variant> index_args) {
  std::vector<vb::Variant> args(index_args);
  args.push_back(value);
  Invoke(name, {ORVO_INVOKE_PUT}, args);
}

vb::Variant Object::Call(std::string_view name, std::initializer_list<vb::Variant> args) {
  return Invoke(name, {ORVO_INVOKE_METHOD, ORVO_INVOKE_GET}, std::vector<vb::Variant>(args));
}

}  // namespace platform::automation
