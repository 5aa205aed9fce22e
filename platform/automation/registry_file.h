// The registry file: the stand-in for the keys of HKEY_CLASSES_ROOT that COM creation reads.
//
// It is an INI file with one section per registry key ("[CLSID\{...}\InprocServer32]"), each
// named value a key line, and "@" holding the key's default value. Its path is the setting
// ORVO_AUTOMATION_REGISTRY, else orvo/automation.ini in the XDG configuration folder. Writers
// of several processes are serialised by the lock file beside it; a change replaces the file
// whole, so an interrupted write leaves it as before.
#ifndef PLATFORM_AUTOMATION_REGISTRY_FILE_H_
#define PLATFORM_AUTOMATION_REGISTRY_FILE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::automation {

// Name of the environment setting that names the registry file.
constexpr const char* kRegistrySetting = "ORVO_AUTOMATION_REGISTRY";

// One value of one key: `name` "@" is the key's default value; an empty `name` only makes the
// key exist.
struct RegistryValue {
  std::string key;
  std::string name;
  std::string value;
};

// The path of the registry file: the setting, else $XDG_CONFIG_HOME/orvo/automation.ini,
// else $HOME/.config/orvo/automation.ini.
std::string RegistryFilePath();

// The value `name` of `key` (both without regard to case); nullopt when the file, the key or
// the value is missing.
std::optional<std::string> ReadRegistryValue(std::string_view key, std::string_view name);

// In one replacement of the file: removes each key of `delete_trees` with every key below it,
// then writes `values` (creating their keys). False when the file cannot be written; it is then
// unchanged. The folder of the file is created when missing.
bool WriteRegistryValues(const std::vector<std::string>& delete_trees,
                         const std::vector<RegistryValue>& values);

// In one replacement of the file: removes each of `keys` (only that key, not the keys below
// it). False when the file cannot be written.
bool DeleteRegistryKeys(const std::vector<std::string>& keys);

// The names of all keys in the file, in file order (for tests and tools).
std::vector<std::string> RegistryKeys();

}  // namespace platform::automation

#endif  // PLATFORM_AUTOMATION_REGISTRY_FILE_H_
