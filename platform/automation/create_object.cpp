/*
 * Turns a ProgID into an Object: the registry file leads from ProgID to class id to InprocServer32
 * library path, the library's DllGetClassObject yields a class object, and its create_instance
 * makes the instance. Every failing step raises 429 through RaiseNotCreatable, and opened
 * libraries stay in one mutex-guarded map for the life of the process.
 */
#include "platform/automation/create_object.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/automation/registry_file.h"
#include "platform/vb/error.h"

namespace platform::automation {
namespace {

// Never returns, so each caller uses it as its failure branch with no return after it.
[[noreturn]] void RaiseNotCreatable(std::string_view prog_id, const std::string& cause) {
  vb::Raise(kErrCannotCreateObject, "Objekterstellung durch ActiveX-Komponente nicht möglich: " +
                                        std::string(prog_id) + " (" + cause + ")");
}

// The class id of a ProgID; a version-independent ProgID is followed through CurVer once.
std::optional<std::string> ClassIdOf(std::string_view prog_id) {
  const std::string key(prog_id);
  // An empty default value counts as missing, so a key with an empty CLSID still falls through to
  // CurVer.
  if (auto clsid = ReadRegistryValue(key + "\\CLSID", "@"); clsid && !clsid->empty()) {
    return clsid;
  }
  // Example: "Gone" has no CLSID but has CurVer "Gone.1", so the CLSID of "Gone.1" is taken; a
  // CurVer under "Gone.1" itself is never read.
  if (auto current = ReadRegistryValue(key + "\\CurVer", "@"); current && !current->empty()) {
    if (auto clsid = ReadRegistryValue(*current + "\\CLSID", "@"); clsid && !clsid->empty()) {
      return clsid;
    }
  }
  return std::nullopt;
}

// The class-object export of the library at `path`, loaded once and kept loaded.
OrvoDllGetClassObject LoadServer(std::string_view prog_id, const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, void*> loaded;
  std::lock_guard<std::mutex> guard(mutex);
  // operator[] adds a null entry for a new path; a failed open erases that entry again, so a later
  // call retries the load.
  void*& library = loaded[path];
  if (library == nullptr) library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = ::dlerror();
    loaded.erase(path);
    RaiseNotCreatable(prog_id, "Bibliothek " + path + " nicht ladbar: " + (why ? why : "?"));
  }
  auto entry = reinterpret_cast<OrvoDllGetClassObject>(::dlsym(library, "DllGetClassObject"));
  // This check also runs for a kept handle; a library without the export stays loaded and stays in
  // the map.
  if (entry == nullptr) RaiseNotCreatable(prog_id, path + " exportiert DllGetClassObject nicht");
  return entry;
}

}  // namespace

Object CreateObject(std::string_view prog_id) {
  const std::optional<std::string> clsid = ClassIdOf(prog_id);
  if (!clsid) RaiseNotCreatable(prog_id, "nicht registriert");
  const std::optional<std::string> path =
      ReadRegistryValue("CLSID\\" + *clsid + "\\InprocServer32", "@");
  if (!path || path->empty()) RaiseNotCreatable(prog_id, "kein InprocServer32 für " + *clsid);
  OrvoDllGetClassObject get_class_object = LoadServer(prog_id, *path);
  const OrvoClassObject* factory = nullptr;
  if (get_class_object(clsid->c_str(), &factory) != ORVO_S_OK || factory == nullptr) {
    RaiseNotCreatable(prog_id, "Klassenobjekt nicht verfügbar");
  }
  OrvoObjectHandle handle{};
  if (factory->create_instance(&handle) != ORVO_S_OK || handle.object == nullptr) {
    RaiseNotCreatable(prog_id, "Objekt nicht erzeugt");
  }
  return Object(handle);
}

}  // namespace platform::automation
