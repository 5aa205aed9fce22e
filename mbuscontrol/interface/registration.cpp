/*
 * Registers and unregisters the server by handing lists of registry entries to the platform
 * registry writer. RegisterServer builds one entry per value under three roots: the ProgID, the
 * version-independent ProgID and the CLSID key. Every entry's value comes from ThisServer() or the
 * module path. UnregisterServer names the same three roots but passes no values.
 */
#include "mbuscontrol/interface/registration.h"

#include <vector>

#include "mbuscontrol/interface/server_identity.h"
#include "platform/automation/registry_file.h"

namespace mbus {
namespace {

using platform::automation::RegistryValue;

// 132497: recompose on resize, can't link inside, inside-out, activate when visible,
// invisible at run time, set client site first.
constexpr const char* kMiscStatus = "132497";

// Registration and unregistration both build the class key here, so they always name the same
// CLSID subkey.
std::string ClassKey() { return std::string("CLSID\\") + ThisServer().clsid; }

}  // namespace

bool RegisterServer(const std::string& module_path) {
  const ServerIdentity& id = ThisServer();
  const std::string prog = id.prog_id;
  const std::string free_prog = id.version_independent_id;
  const std::string cls = ClassKey();
  // Each entry is key, value name, value, with "@" used as the key's default value. InprocServer32
  // carries two entries: the module path and the Free threading model. ToolboxBitmap32 points at
  // resource 1 of the same module.
  const std::vector<RegistryValue> values = {
      {prog, "@", id.description},
      {prog + "\\CLSID", "@", id.clsid},
      {free_prog, "@", id.description},
      {free_prog + "\\CurVer", "@", prog},
      {"CLSID", "", ""},
      {cls, "@", id.description},
      {cls + "\\ProgID", "@", prog},
      {cls + "\\VersionIndependentProgID", "@", free_prog},
      {cls + "\\Programmable", "@", ""},
      {cls + "\\InprocServer32", "@", module_path},
      {cls + "\\InprocServer32", "ThreadingModel", "Free"},
      {cls + "\\Control", "@", ""},
      {cls + "\\Insertable", "@", ""},
      {cls + "\\ToolboxBitmap32", "@", module_path + ", 1"},
      {cls + "\\MiscStatus", "@", "0"},
      {cls + "\\MiscStatus\\1", "@", kMiscStatus},
      {cls + "\\TypeLib", "@", id.type_library},
      {cls + "\\Version", "@", "1.0"},
  };
  // Only the class key goes in the first list here, while unregistration lists all three roots;
  // the result is the writer's success flag.
  return platform::automation::WriteRegistryValues({cls}, values);
}

bool UnregisterServer() {
  const ServerIdentity& id = ThisServer();
  // All three roots with an empty value list, which the header describes as removing the keys.
  return platform::automation::WriteRegistryValues(
      {id.prog_id, id.version_independent_id, ClassKey()}, {});
}

}  // namespace mbus
