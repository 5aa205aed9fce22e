#ifndef MBUSCONTROL_ENGINE_MB_LAYER7_H_
#define MBUSCONTROL_ENGINE_MB_LAYER7_H_

#include <cstdint>
#include <string>

#include "mbuscontrol/engine/mb_layer2.h"

namespace mbus {

// The application layer of one channel: it holds the channel's link layer (which holds its
// serial layer) and the modem settings of the channel. Received answers are decoded into an
// MBTelegram (mb_telegram.h). Public fields, no base class; the destructor is its only virtual
// operation.
class MBLayer7 {
 public:
  MBLayer7();
  virtual ~MBLayer7();
  MBLayer7(const MBLayer7&) = delete;
  MBLayer7& operator=(const MBLayer7&) = delete;

  // Medium and manufacturer texts (media_manufacturers.h), offered on this layer too.
  void ExtractMedium(int variable, unsigned char medium, std::string* text);
  void CalculateMedium(int variable, const std::string& text, unsigned char* medium);
  void ChangeMediumLanguage(int fromLanguage, int toLanguage, std::string* text);
  void ExtractManufacturer(unsigned short code, std::string* text);
  void CalculateManufacturer(const std::string& text, unsigned short* code);

  // What a new layer object waits beyond a telegram's own time, in ms.
  static constexpr int32_t kDefaultAdditionalTelegramTimeout = 6000;

  MBLayer2 layer2;
  int32_t additionalTelegramTimeout = kDefaultAdditionalTelegramTimeout;
  int32_t additionalTimeoutByte = 5000;
  int32_t connectTimeout = 60;
  int32_t toneOrPulseDial = 1;
  int32_t modemStatus = 0;
  int32_t modemMode = 1;
};

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_MB_LAYER7_H_
