// Storage and reset rules of the engine-wide settings.
#include "mbuscontrol/engine/options.h"

#include <cstring>
#include <string>

#include "platform/env/environment_setting.h"

namespace mbus {

using platform::EnvironmentSetting;

namespace {

const MBusKey kNoDESKey = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Defaults of the built-in PRIOS key stream settings: the PRIOS radio meters' published default
// key, and as the second value the two halves of their second default key folded by XOR (the
// form in which the second stream uses it).
const MBusKey kPRBuiltInKeyDefault = {0x39, 0xBC, 0x8A, 0x10, 0xE6, 0x6D, 0x83, 0xF8};
constexpr uint32_t kPRBuiltInValueDefault = 0x51728910u ^ 0xE66D83F8u;

// Reads `digits` hexadecimal digits (no more, no fewer) into bytes, most significant first.
bool ParseHexBytes(const std::string& text, int digits, uint8_t* bytes) {
  if (static_cast<int>(text.size()) != digits) return false;
  for (int i = 0; i < digits; ++i) {
    const char c = text[i];
    int nibble;
    if (c >= '0' && c <= '9') {
      nibble = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      nibble = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      nibble = c - 'a' + 10;
    } else {
      return false;
    }
    bytes[i / 2] = static_cast<uint8_t>(i % 2 == 0 ? nibble << 4 : (bytes[i / 2] | nibble));
  }
  return true;
}

// The built-in PRIOS key: 16 hexadecimal digits in ORVO_MBUS_PRIOS_KEY, else the default.
MBusKey PRBuiltInKeySetting() {
  MBusKey key;
  if (ParseHexBytes(EnvironmentSetting(kMBusPRBuiltInKeySetting, ""), 16, key.data())) return key;
  return kPRBuiltInKeyDefault;
}

// The second built-in PRIOS value: 8 hexadecimal digits in ORVO_MBUS_PRIOS_VALUE, else the
// default.
uint32_t PRBuiltInValueSetting() {
  uint8_t bytes[4];
  if (!ParseHexBytes(EnvironmentSetting(kMBusPRBuiltInValueSetting, ""), 8, bytes)) {
    return kPRBuiltInValueDefault;
  }
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
         bytes[3];
}

}  // namespace

MBusOptionStruct MBusOption;
MBusTestOptionStruct MBusTestOption;

MBusKey MBusDESKey = kNoDESKey;
MBusKey MBusPRKey = {};
int32_t MBusPRKeyDigits = 0;
int32_t MBusPRPasswordOption = 0;
MBusKey MBusPRBuiltInKey = PRBuiltInKeySetting();
uint32_t MBusPRBuiltInValue = PRBuiltInValueSetting();

char MBusDebugFileName[kMBusDebugFileNameMax + 1] = "";

void ResetMBusOptions() {
  MBusOption = MBusOptionStruct{};
  MBusTestOption = MBusTestOptionStruct{};
}

void ResetMBusKeys() {
  MBusDESKey = kNoDESKey;
  MBusPRKey = {};
  MBusPRKeyDigits = 0;
  MBusPRPasswordOption = 0;
  MBusPRBuiltInKey = PRBuiltInKeySetting();
  MBusPRBuiltInValue = PRBuiltInValueSetting();
  MBusDebugFileName[0] = '\0';
}

void SetMBusDebugFileName(std::string_view name) {
  const size_t length = name.size() < kMBusDebugFileNameMax ? name.size() : kMBusDebugFileNameMax;
  std::memcpy(MBusDebugFileName, name.data(), length);
  MBusDebugFileName[length] = '\0';
}

bool MBusDESKeySet() { return MBusDESKey != kNoDESKey; }

}  // namespace mbus
