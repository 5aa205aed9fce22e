// Storage and reset rules of the engine-wide settings.
#include "mbuscontrol/engine/options.h"

#include <cstring>

namespace mbus {

namespace {

const MBusKey kNoDESKey = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// Start values of the built-in PRIOS key stream settings: the PRIOS radio meters' published
// default key, and as the second value the two halves of their second default key folded by XOR
// (the form in which the second stream uses it).
const MBusKey kPRBuiltInKeyStart = {0x39, 0xBC, 0x8A, 0x10, 0xE6, 0x6D, 0x83, 0xF8};
constexpr uint32_t kPRBuiltInValueStart = 0x51728910u ^ 0xE66D83F8u;

}  // namespace

MBusOptionStruct MBusOption;
MBusTestOptionStruct MBusTestOption;

MBusKey MBusDESKey = kNoDESKey;
MBusKey MBusPRKey = {};
int32_t MBusPRKeyDigits = 0;
int32_t MBusPRPasswordOption = 0;
MBusKey MBusPRBuiltInKey = kPRBuiltInKeyStart;
uint32_t MBusPRBuiltInValue = kPRBuiltInValueStart;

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
  MBusPRBuiltInKey = kPRBuiltInKeyStart;
  MBusPRBuiltInValue = kPRBuiltInValueStart;
  MBusDebugFileName[0] = '\0';
}

void SetMBusDebugFileName(std::string_view name) {
  const size_t length = name.size() < kMBusDebugFileNameMax ? name.size() : kMBusDebugFileNameMax;
  std::memcpy(MBusDebugFileName, name.data(), length);
  MBusDebugFileName[length] = '\0';
}

bool MBusDESKeySet() { return MBusDESKey != kNoDESKey; }

}  // namespace mbus
