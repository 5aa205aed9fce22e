#ifndef MBUSCONTROL_ENGINE_MB_DATA_RECORD_H_
#define MBUSCONTROL_ENGINE_MB_DATA_RECORD_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mbus {

// The bytes of a value information block. A string of bytes keeps a short block (up to 15
// bytes, nearly every block) inside the record itself, so decoding a record allocates nothing
// for it; it reads like a vector (data, size, [], begin and end).
using VibBytes = std::basic_string<unsigned char>;

// One decoded data record of a slave's answer, owned by its MBTelegram.
//
// `vib` holds the value information block as decoded: [VIF, VIFE1, ..., VIFEk] (k <= 10), or for
// a plain-text VIF [VIF, L, L characters in reading order, VIFE1, ..., VIFEk] (VIFEs only after
// a VIF FCh); `vibLength` counts these bytes and a zero byte follows them. For a fixed-data
// counter it is one byte, the 6-bit unit code. An empty `vib` means the record has none.
//
// `valueText` is absent when the decoding of the record stopped before its value. For special
// records (data field 15) it holds the raw bytes and `valueTextLength` counts them; otherwise
// `valueTextLength` is the text's length (1 for the empty text of data fields 0, 8 and 15).
struct MBDataRecord {
  // Each field starts at its own initializer. Written out (not defaulted), so that a vector of
  // records grows by these few stores rather than by zeroing every record whole first.
  MBDataRecord() {}

  int32_t specialDif = 0;     // 0Fh, 1Fh, 2Fh or 7Fh for special records, else 0
  int32_t dataField = 0;      // DIF & 0Fh, the data field coding
  int32_t functionField = 0;  // 0 instantaneous, 1 maximum, 2 minimum, 3 during error state
  int64_t storageNumber = 0;
  int32_t tariff = 0;
  int32_t subUnit = 0;
  VibBytes vib;
  int32_t vibLength = 0;
  int64_t intValue = 0;  // enters the value decoding holding the multiplier 1, 10 or 100
  float realValue = 0.0f;
  std::optional<std::string> valueText;
  int32_t valueTextLength = 0;
};

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_MB_DATA_RECORD_H_
