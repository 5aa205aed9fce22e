/*
 * Keeps registry keys and values in an INI file, one section per key, with keys compared without
 * regard to case. Each read parses the whole file again. Each change goes through ChangeFile,
 * which reads all lines, lets a lambda edit them and writes them back while holding both a
 * process-wide mutex and the file's profile lock. A missing or unreadable file reads as no lines.
 */
#include "platform/automation/registry_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <mutex>

#include "platform/env/environment_setting.h"
#include "platform/fs/path_map.h"
#include "platform/ini/ini_lines.h"
#include "platform/ini/profile_lock.h"
#include "platform/text/text_file.h"

namespace platform::automation {
namespace {

// One change of the file at a time within the process; the lock file keeps others out.
std::mutex& RegistryMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::optional<std::vector<std::string>> lines = text::ReadTextLines(path);
  // So a lookup finds nothing and a change starts from an empty file.
  return lines ? std::move(*lines) : std::vector<std::string>{};
}

bool SameKey(std::string_view a, std::string_view b) { return fs::NamesEqualIgnoringCase(a, b); }

// True when `key` is `root` or lies below it ("root\...").
bool InTree(std::string_view key, std::string_view root) {
  // Example with root "P.Q": "P.Q\\CurVer" is in the tree, but "P.QR" and "P.Q.1" are not, because
  // the character after the prefix must be a backslash.
  if (key.size() < root.size()) return false;
  if (!SameKey(key.substr(0, root.size()), root)) return false;
  return key.size() == root.size() || key[root.size()] == '\\';
}

bool HasSection(const std::vector<std::string>& lines, std::string_view key) {
  for (const std::string& line : lines) {
    const ini::ParsedLine parsed = ini::ParseLine(line);
    if (parsed.kind == ini::LineKind::kSection && SameKey(parsed.name, key)) return true;
  }
  return false;
}

// Removes the sections whose name `doomed` picks, each with its lines up to the next section.
template <typename Pred>
void RemoveSections(std::vector<std::string>& lines, Pred doomed) {
  std::vector<std::string> kept;
  bool skipping = false;
  for (std::string& line : lines) {
    const ini::ParsedLine parsed = ini::ParseLine(line);
    // Each section header decides afresh whether it and its key lines are dropped; lines before
    // the first header are always kept.
    if (parsed.kind == ini::LineKind::kSection) skipping = doomed(parsed.name);
    if (!skipping) kept.push_back(std::move(line));
  }
  lines = std::move(kept);
}

// Reads the file, lets `change` edit its lines and writes them back under the lock.
template <typename Change>
bool ChangeFile(Change change) {
  const std::string path = RegistryFilePath();
  std::error_code error;
  // Created before locking, as the lock file lies beside the file; the error code is ignored,
  // leaving any failure to the lock or the write.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  std::lock_guard<std::mutex> guard(RegistryMutex());
  ini::ProfileLock lock(path);
  // Without the lock nothing is read or written, and the caller gets false.
  if (!lock.held()) return false;
  std::vector<std::string> lines = ReadLines(path);
  change(lines);
  return text::WriteTextLines(path, lines);
}

}  // namespace

std::string RegistryFilePath() {
  const std::string setting = EnvironmentSetting(kRegistrySetting, "");
  if (!setting.empty()) return setting;
  std::string config = EnvironmentSetting("XDG_CONFIG_HOME", "");
  // HOME itself falls back to /tmp, giving /tmp/.config/orvo/automation.ini.
  if (config.empty()) config = EnvironmentSetting("HOME", "/tmp") + "/.config";
  return config + "/orvo/automation.ini";
}

std::optional<std::string> ReadRegistryValue(std::string_view key, std::string_view name) {
  std::lock_guard<std::mutex> guard(RegistryMutex());
  return ini::FindProfileValue(ReadLines(RegistryFilePath()), key, name);
}

bool WriteRegistryValues(const std::vector<std::string>& delete_trees,
                         const std::vector<RegistryValue>& values) {
  return ChangeFile([&](std::vector<std::string>& lines) {
    // Trees are removed before values are written, so a tree deleted and rewritten in one call
    // keeps only the new values.
    RemoveSections(lines, [&](std::string_view section) {
      for (const std::string& root : delete_trees) {
        if (InTree(section, root)) return true;
      }
      return false;
    });
    for (const RegistryValue& v : values) {
      if (!v.name.empty()) {
        ini::SetProfileValue(lines, v.key, v.name, v.value);
      } else if (!HasSection(lines, v.key)) {
        // A blank line separates the new header from earlier text; an empty-named value for a key
        // that already exists changes nothing.
        if (!lines.empty()) lines.emplace_back();
        lines.push_back("[" + v.key + "]");
      }
    }
  });
}

bool DeleteRegistryKeys(const std::vector<std::string>& keys) {
  return ChangeFile([&](std::vector<std::string>& lines) {
    RemoveSections(lines, [&](std::string_view section) {
      for (const std::string& key : keys) {
        if (SameKey(section, key)) return true;
      }
      return false;
    });
  });
}

std::vector<std::string> RegistryKeys() {
  std::lock_guard<std::mutex> guard(RegistryMutex());
  std::vector<std::string> keys;
  for (const std::string& line : ReadLines(RegistryFilePath())) {
    const ini::ParsedLine parsed = ini::ParseLine(line);
    if (parsed.kind == ini::LineKind::kSection) keys.emplace_back(parsed.name);
  }
  return keys;
}

}  // namespace platform::automation
