// Process-wide settings of the M-Bus engine: option flags, test options that make the master
// damage its own frames, the keys of the wireless-telegram decryption and the debug log name.
//
// They hold for every channel and every control object of the process. They are read and written
// without a lock; a change takes effect with the next frame built, answer decoded, port opened or
// debug line written.
#ifndef MBUSCONTROL_ENGINE_OPTIONS_H_
#define MBUSCONTROL_ENGINE_OPTIONS_H_

#include <array>
#include <cstdint>
#include <string_view>

namespace mbus {

// The option flags, in their exported order. Each field has the name of the interface property
// that reads and writes it. Default-constructed values are the defaults.
struct MBusOptionStruct {
  int32_t OPTMessagesOn = 0;                     // a failed port open also shows a message box
  int32_t OPTValueAfterErrorVIFE = 1;            // data-record decoding after an error VIFE
  int32_t OPTSearchSlaveListReset = 1;           // stored and returned only
  int32_t OPTPrimaryAddressSearch = 1;           // stored and returned only
  int32_t OPTSecondaryAddressSearch = 1;         // stored and returned only
  int32_t OPTFCBREQUDOption = 1;                 // FCB mode of REQ_UD-class frames
  int32_t OPTFCBSNDUDOption = 1;                 // FCB mode of SND_UD-class frames
  int32_t OPTFCBFCVoffat255 = 1;                 // FCB handling for the broadcast address
  int32_t OPTAutoREQUD2 = 1;                     // stored and returned only
  int32_t OPTAutoREQUD1 = 1;                     // stored and returned only
  int32_t OPTOnlyVIFUnitsWithoutMultiplier = 1;  // answer and data-record decoding
};

// The test options, in their exported order. While OPXTestOptionsEnable is not 0, a field that
// is not 0 makes layer 2 send that byte of its frames wrong or twice; OPXBreakOption selects the
// line-break mode of the receive thread (0 none, 1 and 2 two break points).
struct MBusTestOptionStruct {
  int32_t OPXTestOptionsEnable = 1;
  int32_t OPXSNDUDStartByte1Wrong = 0;
  int32_t OPXSNDUDStartByte1Twice = 0;
  int32_t OPXSNDUDStartByte2Wrong = 0;
  int32_t OPXSNDUDStartByte2Twice = 0;
  int32_t OPXSNDUDLengthByte1Wrong = 0;
  int32_t OPXSNDUDLengthByte1Twice = 0;
  int32_t OPXSNDUDLengthByte2Wrong = 0;
  int32_t OPXSNDUDLengthByte2Twice = 0;
  int32_t OPXSNDUDCFieldWrong = 0;
  int32_t OPXSNDUDCFieldTwice = 0;
  int32_t OPXSNDUDCIFieldWrong = 0;
  int32_t OPXSNDUDCIFieldTwice = 0;
  int32_t OPXSNDUDChecksumWrong = 0;
  int32_t OPXSNDUDChecksumTwice = 0;
  int32_t OPXSNDUDStopByteWrong = 0;
  int32_t OPXSNDUDStopByteTwice = 0;
  int32_t OPXREQUDStartByteWrong = 0;
  int32_t OPXREQUDStartByteTwice = 0;
  int32_t OPXREQUDCFieldWrong = 0;
  int32_t OPXREQUDCFieldTwice = 0;
  int32_t OPXREQUDChecksumWrong = 0;
  int32_t OPXREQUDChecksumTwice = 0;
  int32_t OPXREQUDStopByteWrong = 0;
  int32_t OPXREQUDStopByteTwice = 0;
  int32_t OPXBreakOption = 0;
};

// An eight-byte key of the wireless-telegram decryption.
using MBusKey = std::array<uint8_t, 8>;

// Longest debug log file name; MBusDebugFileName has room for it and a terminating zero.
constexpr int kMBusDebugFileNameMax = 289;

extern MBusOptionStruct MBusOption;
extern MBusTestOptionStruct MBusTestOption;

// DES key in the byte order of the DES standard; eight bytes FFh mean "no DES key".
extern MBusKey MBusDESKey;
// User PRIOS key (first digit pair of the put text is byte 0) and the number of hexadecimal
// digits that put used, even, 0 to 16.
extern MBusKey MBusPRKey;
extern int32_t MBusPRKeyDigits;
// 0 PRIOS decryption off; 2 the user key replaces the leading bytes of the built-in key;
// any other value the built-in key as it is.
extern int32_t MBusPRPasswordOption;
// The built-in PRIOS key and the second built-in 32-bit value of the PRIOS key streams. They are
// installation settings read by ResetMBusKeys: the environment variables below, 16 and 8
// hexadecimal digits (most significant first); unset, empty or malformed gives the meters'
// published defaults.
extern MBusKey MBusPRBuiltInKey;
extern uint32_t MBusPRBuiltInValue;
constexpr const char* kMBusPRBuiltInKeySetting = "ORVO_MBUS_PRIOS_KEY";
constexpr const char* kMBusPRBuiltInValueSetting = "ORVO_MBUS_PRIOS_VALUE";

// Name of the file into which layer 1 appends its SND and REC lines; empty means no debug log.
extern char MBusDebugFileName[kMBusDebugFileNameMax + 1];

// Sets MBusOption and MBusTestOption back to their defaults (each class-object request does so).
void ResetMBusOptions();

// Sets the keys, MBusPRKeyDigits, MBusPRPasswordOption and MBusDebugFileName to their start
// values and reads the built-in PRIOS values from their settings (once, when the server starts).
void ResetMBusKeys();

// Stores name as MBusDebugFileName, cut to kMBusDebugFileNameMax characters.
void SetMBusDebugFileName(std::string_view name);

// True when MBusDESKey holds a key, i.e. is not eight bytes FFh.
bool MBusDESKeySet();

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_OPTIONS_H_
