// Object and CreateObject against a small server of the test's own behind the C boundary.
#include "platform/automation/object.h"

#include <gtest/gtest.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/automation/create_object.h"
#include "platform/automation/testing/scoped_registry.h"
#include "platform/vb/error.h"
#include "platform/vb/error_testing.h"

// The test server's state, declared at global scope so that it is the OrvoObject that the
// OrvoObjectFunctions pointers take; its counters show lookups and releases.
struct OrvoObject {
  std::string last_text;  // what Name was put
  int released = 0;
  int name_lookups = 0;
};

namespace platform::automation {
namespace {

using vb::Variant;

// Members: 1 "Name" get/put (text), 2 "Twice" get (long -> long), 3 "Join" method (long, text).
int32_t Ids(OrvoObject* object, const char* name, int32_t* dispid) {
  // Counted on every call, whether the name is found or not, which is what the lookup-count test
  // measures.
  ++object->name_lookups;
  *dispid = strcasecmp(name, "Name") == 0    ? 1
            : strcasecmp(name, "Twice") == 0 ? 2
            : strcasecmp(name, "Join") == 0  ? 3
                                             : -1;
  return *dispid < 0 ? ORVO_DISP_E_UNKNOWNNAME : ORVO_S_OK;
}

int32_t Describe(OrvoObject*, int32_t dispid, int32_t kind, int32_t* count, int32_t* types,
                 int32_t) {
  // Name has a get with no parameters and a put whose one text parameter is the value; Twice has
  // only a get and Join only a method.
  if (dispid == 1 && (kind == ORVO_INVOKE_GET || kind == ORVO_INVOKE_PUT)) {
    *count = kind == ORVO_INVOKE_PUT ? 1 : 0;
    types[0] = ORVO_VT_STRING;
  } else if (dispid == 2 && kind == ORVO_INVOKE_GET) {
    *count = 1;
    types[0] = ORVO_VT_LONG;
  } else if (dispid == 3 && kind == ORVO_INVOKE_METHOD) {
    *count = 2;
    types[0] = ORVO_VT_LONG;
    types[1] = ORVO_VT_STRING;
  } else {
    return ORVO_DISP_E_MEMBERNOTFOUND;
  }
  return ORVO_S_OK;
}

// After the put case, only the dispid decides; any dispid other than 1 or 2 runs as Join, which
// leaves the result Empty.
int32_t Invoke(OrvoObject* object, int32_t dispid, int32_t kind, const OrvoValue* args, int32_t,
               OrvoValue* result) {
  if (dispid == 1 && kind == ORVO_INVOKE_PUT) {
    object->last_text = args[0].type == ORVO_VT_STRING ? args[0].text : "<absent>";
  } else if (dispid == 1) {
    *result = {ORVO_VT_STRING, 0, strdup(object->last_text.c_str())};
  } else if (dispid == 2) {
    *result = {ORVO_VT_LONG, 2 * args[0].long_value, nullptr};
  } else {
    object->last_text = std::to_string(args[0].long_value) + args[1].text;
  }
  return ORVO_S_OK;
}

// Only counts, since server_ is a fixture member with nothing to free.
void Release(OrvoObject* object) { ++object->released; }

void FreeValue(OrvoValue* value) {
  std::free(value->text);
  *value = {ORVO_VT_EMPTY, 0, nullptr};
}

const OrvoObjectFunctions kFunctions = {Release, Ids, Describe, Invoke, FreeValue};

class ObjectTest : public ::testing::Test {
 protected:
  OrvoObject server_;
  Object object_{OrvoObjectHandle{&kFunctions, &server_}};
};

TEST_F(ObjectTest, ArgumentsAreCoercedToTheMembersTypes) {
  // 12.5 is no String, so Coerce converts it with CStr into the kept vector; the expected comma is
  // the locale's decimal separator.
  object_.Put("name", 12.5);  // a Double put into a text: CStr under German settings
  EXPECT_EQ(object_.Get("NAME"), Variant("12,5"));
  EXPECT_EQ(object_.Get("Twice", {"21"}), Variant::Long(42));
  EXPECT_EQ(object_.Get("Twice", {Variant::Integer(4)}), Variant::Long(8));
  object_.Put("Name", Variant());
  EXPECT_EQ(object_.Get("Name"), Variant("<absent>"));
}

TEST_F(ObjectTest, LateBindingRunsAGetAsAMethodAndAMethodAsAGet) {
  // Call tries a method first; Twice has none, so its get runs and returns 10.
  EXPECT_EQ(object_.Call("Twice", {5}), Variant::Long(10));
  // Get tries a property get first; Join has none, so its method runs, stores "1x" in last_text
  // and returns Empty.
  EXPECT_TRUE(object_.Get("Join", {1, "x"}).IsEmpty());
  EXPECT_EQ(object_.Get("Name"), Variant("1x"));
}

TEST_F(ObjectTest, ErrorsAreVbErrors) {
  EXPECT_EQ(vb::ErrorOf([&] { object_.Get("Nothing"); }), 438);
  EXPECT_EQ(vb::ErrorOf([&] { object_.Put("Twice", 1); }), 438);  // a get-only property
  EXPECT_EQ(vb::ErrorOf([&] { object_.Get("Twice"); }), 450);
  EXPECT_EQ(vb::ErrorOf([&] { object_.Call("Join", {1}); }), 450);
  // "zwölf" is no number, so Coerce turns CLng's error into 13.
  EXPECT_EQ(vb::ErrorOf([&] { object_.Get("Twice", {"zwölf"}); }), 13);
  EXPECT_EQ(vb::ErrorOf([&] { object_.Get("Twice", {Variant::Null()}); }), 13);
  Object nothing;
  EXPECT_EQ(vb::ErrorOf([&] { nothing.Get("Name"); }), 91);
}

// A spelling is looked up in the server once per form of call; names it does not know are asked
// again each time (and raise each time), and a moved object keeps what it found.
TEST_F(ObjectTest, EachSpellingIsLookedUpOncePerFormOfCall) {
  for (int i = 1; i <= 100; ++i) {
    EXPECT_EQ(object_.Get("Twice", {i}), Variant::Long(2 * i));
    EXPECT_EQ(object_.Get("twice", {i}), Variant::Long(2 * i));
    object_.Put("Name", std::to_string(i));
    EXPECT_EQ(object_.Get("Name"), Variant(std::to_string(i)));
    EXPECT_EQ(object_.Call("Twice", {i}), Variant::Long(2 * i));
  }
  // Five distinct name and form pairs: "Twice" and "twice" for get (the cache compares case),
  // "Name" for put and for get, and "Twice" for call. The other 495 calls come from the cache.
  EXPECT_EQ(server_.name_lookups, 5);
  EXPECT_EQ(vb::ErrorOf([&] { object_.Get("Nothing"); }), 438);
  EXPECT_EQ(vb::ErrorOf([&] { object_.Get("Nothing"); }), 438);
  EXPECT_EQ(vb::ErrorOf([&] { object_.Put("Twice", 1); }), 438);
  EXPECT_EQ(vb::ErrorOf([&] { object_.Put("Twice", 1); }), 438);
  // Failures are not cached: "Nothing" fails in the server each time, and each Put of "Twice"
  // finds the dispid but no put entry, so four more lookups are made.
  EXPECT_EQ(server_.name_lookups, 9);
  Object moved = std::move(object_);
  EXPECT_EQ(moved.Get("Twice", {3}), Variant::Long(6));
  // The move carries the cache along with the handle, so no new lookup is made.
  EXPECT_EQ(server_.name_lookups, 9);
}

TEST_F(ObjectTest, TheServerObjectIsReleasedOnceWhenTheObjectGoes) {
  {
    Object moved = std::move(object_);
    EXPECT_TRUE(object_.IsNothing());
  }
  // Only the moved-to Object releases; the moved-from one holds an empty handle, so its destructor
  // skips the release.
  EXPECT_EQ(server_.released, 1);
}

TEST(CreateObjectTest, FailuresRaise429NamingProgIdAndCause) {
  testing::ScopedRegistry registry;
  try {
    CreateObject("No.Such.1");
    FAIL();
  } catch (const vb::VbError& error) {
    EXPECT_EQ(error.Number(), 429);
    EXPECT_NE(error.Description().find("No.Such.1"), std::string::npos);
    EXPECT_NE(error.Description().find("nicht registriert"), std::string::npos);
  }
  // Gone's CurVer leads to Gone.1, whose class {9} names a library that does not exist, so dlopen
  // fails.
  ASSERT_TRUE(WriteRegistryValues({}, {{"Gone.1\\CLSID", "@", "{9}"},
                                       {"Gone\\CurVer", "@", "Gone.1"},
                                       {"CLSID\\{9}\\InprocServer32", "@", "/nonexistent/x.so"}}));
  try {
    CreateObject("Gone");  // version-independent: followed to Gone.1
    FAIL();
  } catch (const vb::VbError& error) {
    EXPECT_EQ(error.Number(), 429);
    EXPECT_NE(error.Description().find("/nonexistent/x.so"), std::string::npos);
  }
}

}  // namespace
}  // namespace platform::automation
