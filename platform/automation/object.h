// An automation object driven by member name, as VB's late binding drives an Object variable:
// `Set o = CreateObject("MBusKuvX4.MBusKuvX4.1")`, `o.LNGLanguage = 1`,
// `o.APPInterpretTelegramHex t`, `n = o.APPDataRecordNumber`.
//
// Arguments are coerced to the member's parameter types (long or String) by VB's rules (CLng,
// CStr); an Empty argument stays Empty (an absent text). Errors are VbErrors that a procedure
// traps: 438 the object has no such member, 450 the wrong number of arguments, 13 an argument
// that cannot be coerced. An Object is moved, not copied; it releases its server object when
// it goes. Like a VB object variable it serves one thread at a time: it keeps what each member
// name resolved to, so that a name is looked up in the server once.
#ifndef PLATFORM_AUTOMATION_OBJECT_H_
#define PLATFORM_AUTOMATION_OBJECT_H_

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/automation/automation_abi.h"
#include "platform/vb/variant.h"

namespace platform::automation {

// VB's error numbers of late binding.
constexpr int32_t kErrCannotCreateObject = 429;
constexpr int32_t kErrMemberNotSupported = 438;
constexpr int32_t kErrWrongArgumentCount = 450;

class Object {
 public:
  Object();  // Nothing: every call raises 91 (object variable not set)
  explicit Object(OrvoObjectHandle handle);
  ~Object();
  Object(Object&& other) noexcept;
  Object& operator=(Object&& other) noexcept;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  bool IsNothing() const { return handle_.object == nullptr; }

  // The value of property `name` with its index arguments. A method of that name is run
  // instead when the member has no property get, as late binding does.
  vb::Variant Get(std::string_view name, std::initializer_list<vb::Variant> args = {});
  // Sets property `name` (index arguments first, the value last).
  void Put(std::string_view name, const vb::Variant& value,
           std::initializer_list<vb::Variant> index_args = {});
  // Runs method `name`; a property get of that name is read instead when there is no method
  // (its value is returned), as late binding does.
  vb::Variant Call(std::string_view name, std::initializer_list<vb::Variant> args = {});

 private:
  struct Resolved;
  struct MemberCache;
  // The forms of a call by name: which kinds of entry are tried, in order.
  enum class Form { kGet, kPut, kCall };

  int32_t DispId(std::string_view name);
  // The entry a name calls in a form: found through the server once (raising 438 when the
  // member has none of the form's kinds), then kept, as a server's members never change.
  const Resolved& Resolve(std::string_view name, Form form);
  // Resolve's way for a name not among the recent ones (and for Nothing).
  const Resolved& ResolveAgain(std::string_view name, Form form);
  // Runs the member `name` in `form` with args[0..count-1].
  vb::Variant Invoke(std::string_view name, Form form, const vb::Variant* args, size_t count);

  OrvoObjectHandle handle_{};
  std::unique_ptr<MemberCache> cache_;
};

}  // namespace platform::automation

#endif  // PLATFORM_AUTOMATION_OBJECT_H_
