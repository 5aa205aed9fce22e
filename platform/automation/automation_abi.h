// The C boundary between a caller and an automation server library: the four exports every
// server offers under their Windows names, and the tables of functions its class object and
// objects hand out. Only C types cross it: no C++ type, no exception. Texts are UTF-8.
//
// A caller finds a server through the registry file (registry_file.h), dlopens it and calls
// DllGetClassObject; the class object creates objects; an object is driven by DISPID, which
// GetIdsOfNames finds for a member name without regard to letter case.
#ifndef PLATFORM_AUTOMATION_AUTOMATION_ABI_H_
#define PLATFORM_AUTOMATION_AUTOMATION_ABI_H_

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Result codes, with the values of their Windows namesakes.
#define ORVO_S_OK 0
#define ORVO_S_FALSE 1
#define ORVO_E_FAIL ((int32_t)0x80004005)
#define ORVO_CLASS_E_CLASSNOTAVAILABLE ((int32_t)0x80040111)
#define ORVO_DISP_E_MEMBERNOTFOUND ((int32_t)0x80020003)
#define ORVO_DISP_E_TYPEMISMATCH ((int32_t)0x80020005)
#define ORVO_DISP_E_UNKNOWNNAME ((int32_t)0x80020006)
#define ORVO_DISP_E_BADPARAMCOUNT ((int32_t)0x8002000E)

// Kinds of a call, as IDispatch::Invoke's flags.
#define ORVO_INVOKE_METHOD 1
#define ORVO_INVOKE_GET 2
#define ORVO_INVOKE_PUT 4

// The subtypes a value may have across the boundary (VB's numbers).
#define ORVO_VT_EMPTY 0
#define ORVO_VT_LONG 3
#define ORVO_VT_STRING 8

// One value. A String's text is zero-terminated UTF-8; in an argument the caller owns it, in
// a result the library does and the caller hands it back through free_value. In a String
// result long_value may give the text's length in bytes, so that the caller need not count
// them; 0 says nothing (the caller counts).
typedef struct OrvoValue {
  int32_t type;
  int32_t long_value;
  char* text;
} OrvoValue;

typedef struct OrvoObject OrvoObject;

// The functions of one object of a server. Each takes the object as its first argument.
typedef struct OrvoObjectFunctions {
  // Drops the caller's reference; the object is gone afterwards.
  void (*release)(OrvoObject* object);
  // The DISPID of a member name, compared without regard to letter case; ORVO_S_OK, or
  // ORVO_DISP_E_UNKNOWNNAME with *dispid -1.
  int32_t (*get_ids_of_names)(OrvoObject* object, const char* name, int32_t* dispid);
  // The parameters of one entry (dispid, kind): their count into *count and, for each, its
  // subtype (ORVO_VT_LONG or ORVO_VT_STRING) into types[0..count-1] while below max_types; a
  // put's new value is its last parameter. ORVO_DISP_E_MEMBERNOTFOUND when there is no entry.
  int32_t (*describe)(OrvoObject* object, int32_t dispid, int32_t kind, int32_t* count,
                      int32_t* types, int32_t max_types);
  // Runs one entry with args[0..count-1], already of the subtypes describe gave (Empty for an
  // absent text). A get's value goes to *result (Long or String), otherwise *result stays
  // Empty. Errors: ORVO_DISP_E_MEMBERNOTFOUND, ORVO_DISP_E_BADPARAMCOUNT,
  // ORVO_DISP_E_TYPEMISMATCH.
  int32_t (*invoke)(OrvoObject* object, int32_t dispid, int32_t kind, const OrvoValue* args,
                    int32_t count, OrvoValue* result);
  // Frees the text of a result and sets it Empty.
  void (*free_value)(OrvoValue* value);
} OrvoObjectFunctions;

// An object handle: its functions and the object itself.
typedef struct OrvoObjectHandle {
  const OrvoObjectFunctions* functions;
  OrvoObject* object;
} OrvoObjectHandle;

// The class object of a server: creates objects of its one class.
typedef struct OrvoClassObject {
  // ORVO_S_OK and a new object in *handle, else an error and *handle cleared.
  int32_t (*create_instance)(OrvoObjectHandle* handle);
} OrvoClassObject;

// The four exports. DllGetClassObject: the class object for the class id "{...}" text, or
// ORVO_CLASS_E_CLASSNOTAVAILABLE. DllCanUnloadNow: ORVO_S_FALSE while objects live, else
// ORVO_S_OK. DllRegisterServer and DllUnregisterServer write and remove the server's keys in
// the registry file with the library's absolute path.
typedef int32_t (*OrvoDllGetClassObject)(const char* clsid, const OrvoClassObject** out);
typedef int32_t (*OrvoDllCanUnloadNow)(void);
typedef int32_t (*OrvoDllRegisterServer)(void);
typedef int32_t (*OrvoDllUnregisterServer)(void);

#ifdef __cplusplus
}
#endif

#endif  // PLATFORM_AUTOMATION_AUTOMATION_ABI_H_
