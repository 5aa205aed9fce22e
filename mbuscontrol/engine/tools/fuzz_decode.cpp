// libFuzzer target: arbitrary bytes go through the link layer's classification and the answer
// decoder, and straight into the decoder as a long frame with data, so that the record walk
// sees frames whose checksum the fuzzer did not have to find. Built with clang only
// (-fsanitize=fuzzer,address,undefined); scripts/fuzz-mbus runs it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "mbuscontrol/engine/mb_layer7.h"
#include "mbuscontrol/engine/mb_telegram.h"
#include "mbuscontrol/engine/options.h"
#include "mbuscontrol/engine/tools/frame_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte chooses the decoding options, the rest is the reception.
  if (size < 1) return 0;
  mbus::ResetMBusOptions();
  mbus::MBusOption.OPTValueAfterErrorVIFE = data[0] & 0x01;
  mbus::MBusOption.OPTOnlyVIFUnitsWithoutMultiplier = (data[0] >> 1) & 0x01;
  const std::vector<unsigned char> frame(data + 1, data + size);

  static auto* layer = new mbus::MBLayer7();
  mbus::MBTelegram classified;
  mbus::ClassifyAndDecode(frame, layer, &classified);

  // The same bytes as a long frame with data, whatever their checksum.
  std::vector<unsigned char> exact(frame);  // an allocation of exactly the bytes received
  mbus::MBTelegram direct;
  const unsigned char c = exact.size() > 4 ? exact[4] : 0;
  const unsigned char a = exact.size() > 5 ? exact[5] : 0;
  const unsigned char ci = exact.size() > 6 ? exact[6] : 0;
  direct.InterpretAnswer(3, c, a, ci, exact.empty() ? nullptr : exact.data(),
                         static_cast<int>(exact.size()));
  for (int position = 0; position < direct.telegramLength; ++position) {
    direct.IsStartOfDR(position);
  }
  std::string text;
  for (const mbus::MBDataRecord& record : direct.records) {
    direct.VIBInterpret(record.vib.data(), record.vibLength, &text);
  }
  mbus::DescribeAnswer(3, direct);
  return 0;
}
