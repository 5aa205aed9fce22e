#include "platform/automation/object.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace platform::automation {
namespace {

constexpr int kMaxParameters = 16;

// An argument in the form the member takes. A text argument points at the caller's own text
// (the server only reads it) or, when the argument had to be converted, at its converted text
// in `converted`, which the caller keeps alive until the call returns and has reserved room for
// every argument, so that no text moves.
OrvoValue Coerce(const vb::Variant& arg, int32_t type, std::vector<std::string>* converted) {
  OrvoValue out{ORVO_VT_EMPTY, 0, nullptr};
  if (arg.IsEmpty()) return out;
  if (type == ORVO_VT_LONG) {
    if (const int32_t* number = std::get_if<int32_t>(&arg.Value())) {  // a Long as it is
      out.type = ORVO_VT_LONG;
      out.long_value = *number;
      return out;
    }
  }
  try {
    if (type == ORVO_VT_STRING) {
      out.type = ORVO_VT_STRING;
      if (arg.IsString()) {
        out.text = const_cast<char*>(arg.StringValue().c_str());
      } else {
        out.text = converted->emplace_back(vb::CStr(arg)).data();
      }
    } else {
      out.type = ORVO_VT_LONG;
      out.long_value = vb::CLng(arg);
    }
  } catch (const vb::VbError& error) {
    // Null and texts that are no number cannot be passed; an overflow stays an overflow.
    if (error.Number() == vb::kErrOverflow) throw;
    vb::Raise(vb::kErrTypeMismatch);
  }
  return out;
}

// Whether a kept name is the name asked for: compared eight bytes at a time in place, as the
// names a caller repeats are short.
bool SameName(const std::string& kept, std::string_view name) {
  if (kept.size() != name.size()) return false;
  const char* a = kept.data();
  const char* b = name.data();
  std::size_t left = name.size();
  for (; left >= 8; left -= 8, a += 8, b += 8) {
    uint64_t x = 0;
    uint64_t y = 0;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    if (x != y) return false;
  }
  for (; left > 0; --left, ++a, ++b) {
    if (*a != *b) return false;
  }
  return true;
}

// The text of a String result as a Variant; the server's text is handed back when it goes.
vb::Variant TextResult(const OrvoObjectFunctions* functions, OrvoValue* result) {
  struct HandBack {
    const OrvoObjectFunctions* functions;
    OrvoValue* result;
    ~HandBack() { functions->free_value(result); }
  } hand_back{functions, result};
  if (result->text == nullptr) return vb::Variant(std::string());
  const std::size_t length = result->long_value > 0 ? static_cast<std::size_t>(result->long_value)
                                                    : std::strlen(result->text);
  return vb::Variant(std::string(result->text, length));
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

// What a name resolved to in one form of call.
struct Object::Resolved {
  int32_t dispid = -1;
  int32_t kind = 0;
  int32_t count = 0;
  int32_t types[kMaxParameters] = {};
};

// The names resolved so far, one table per form, looked up by the name as the caller spelt it.
// In front of the tables a small direct-mapped array keeps recent names by their length and
// three of their characters, so that a caller repeating a few names seldom hashes a whole name.
struct Object::MemberCache {
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  using Table = std::unordered_map<std::string, Resolved, NameHash, std::equal_to<>>;
  struct Recent {
    const std::string* name = nullptr;  // the key in its table
    const Resolved* member = nullptr;
  };
  static constexpr size_t kRecentSlots = 64;

  static size_t RecentSlot(std::string_view name, Form form) {
    if (name.empty()) return 0;
    const auto at = [&name](size_t i) { return static_cast<unsigned char>(name[i]); };
    return (name.size() * 7 + at(0) + at(name.size() / 2) * 3 + at(name.size() - 1) * 5 +
            static_cast<size_t>(form) * 11) %
           kRecentSlots;
  }

  Table tables[3];
  Recent recent[3][kRecentSlots];
};

Object::Object() = default;

Object::Object(OrvoObjectHandle handle) : handle_(handle) {}

Object::~Object() {
  if (handle_.object != nullptr) handle_.functions->release(handle_.object);
}

Object::Object(Object&& other) noexcept
    : handle_(std::exchange(other.handle_, {})), cache_(std::move(other.cache_)) {}

Object& Object::operator=(Object&& other) noexcept {
  if (this != &other) {
    if (handle_.object != nullptr) handle_.functions->release(handle_.object);
    handle_ = std::exchange(other.handle_, {});
    cache_ = std::move(other.cache_);
  }
  return *this;
}

int32_t Object::DispId(std::string_view name) {
  const std::string text(name);
  int32_t dispid = -1;
  if (handle_.functions->get_ids_of_names(handle_.object, text.c_str(), &dispid) != ORVO_S_OK) {
    RaiseMemberNotSupported(name);
  }
  return dispid;
}

const Object::Resolved& Object::Resolve(std::string_view name, Form form) {
  if (cache_ != nullptr) {
    const MemberCache::Recent& recent =
        cache_->recent[static_cast<int>(form)][MemberCache::RecentSlot(name, form)];
    if (recent.name != nullptr && SameName(*recent.name, name)) return *recent.member;
  }
  return ResolveAgain(name, form);
}

const Object::Resolved& Object::ResolveAgain(std::string_view name, Form form) {
  if (IsNothing()) vb::Raise(vb::kErrObjectVariableNotSet);
  if (cache_ == nullptr) cache_ = std::make_unique<MemberCache>();
  const int form_index = static_cast<int>(form);
  MemberCache::Recent& recent = cache_->recent[form_index][MemberCache::RecentSlot(name, form)];
  MemberCache::Table& table = cache_->tables[form_index];
  if (auto it = table.find(name); it != table.end()) {
    recent = {&it->first, &it->second};
    return it->second;
  }

  static constexpr int32_t kGetKinds[] = {ORVO_INVOKE_GET, ORVO_INVOKE_METHOD};
  static constexpr int32_t kPutKinds[] = {ORVO_INVOKE_PUT};
  static constexpr int32_t kCallKinds[] = {ORVO_INVOKE_METHOD, ORVO_INVOKE_GET};
  const int32_t* kinds = form == Form::kGet   ? kGetKinds
                         : form == Form::kPut ? kPutKinds
                                              : kCallKinds;
  const int kind_count = form == Form::kPut ? 1 : 2;
  Resolved resolved;
  resolved.dispid = DispId(name);
  for (int i = 0; i < kind_count; ++i) {
    if (handle_.functions->describe(handle_.object, resolved.dispid, kinds[i], &resolved.count,
                                    resolved.types, kMaxParameters) == ORVO_S_OK) {
      resolved.kind = kinds[i];
      break;
    }
  }
  if (resolved.kind == 0) RaiseMemberNotSupported(name);
  const auto it = table.emplace(std::string(name), resolved).first;
  recent = {&it->first, &it->second};
  return it->second;
}

vb::Variant Object::Invoke(std::string_view name, Form form, const vb::Variant* args,
                           size_t count) {
  const Resolved& member = Resolve(name, form);
  if (member.count != static_cast<int32_t>(count) || member.count > kMaxParameters) {
    RaiseWrongArgumentCount(name);
  }
  OrvoValue values[kMaxParameters];
  std::vector<std::string> converted;
  for (size_t i = 0; i < count; ++i) {
    if (member.types[i] == ORVO_VT_STRING && !args[i].IsString() && converted.empty()) {
      converted.reserve(count);
    }
    values[i] = Coerce(args[i], member.types[i], &converted);
  }
  OrvoValue result{ORVO_VT_EMPTY, 0, nullptr};
  const int32_t hr = handle_.functions->invoke(handle_.object, member.dispid, member.kind, values,
                                               static_cast<int32_t>(count), &result);
  if (hr == ORVO_DISP_E_BADPARAMCOUNT) RaiseWrongArgumentCount(name);
  if (hr == ORVO_DISP_E_TYPEMISMATCH) vb::Raise(vb::kErrTypeMismatch);
  if (hr != ORVO_S_OK) RaiseMemberNotSupported(name);
  if (result.type == ORVO_VT_LONG) return vb::Variant::Long(result.long_value);
  if (result.type != ORVO_VT_STRING) return vb::Variant();
  return TextResult(handle_.functions, &result);
}

vb::Variant Object::Get(std::string_view name, std::initializer_list<vb::Variant> args) {
  return Invoke(name, Form::kGet, args.begin(), args.size());
}

void Object::Put(std::string_view name, const vb::Variant& value,
                 std::initializer_list<vb::Variant> index_args) {
  std::vector<vb::Variant> args(index_args);
  args.push_back(value);
  Invoke(name, Form::kPut, args.data(), args.size());
}

vb::Variant Object::Call(std::string_view name, std::initializer_list<vb::Variant> args) {
  return Invoke(name, Form::kCall, args.begin(), args.size());
}

}  // namespace platform::automation
