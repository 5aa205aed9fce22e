/*
 * Gives the application layer the medium and manufacturer conversions. Each call is forwarded to
 * the mbus free function of the same name, and its result is written through the output pointer.
 * Construction and destruction are the defaults.
 */
#include "mbuscontrol/engine/mb_layer7.h"

#include "mbuscontrol/engine/media_manufacturers.h"

namespace mbus {

MBLayer7::MBLayer7() = default;

MBLayer7::~MBLayer7() = default;

void MBLayer7::ExtractMedium(int variable, unsigned char medium, std::string* text) {
  *text = mbus::ExtractMedium(variable, medium);
}

void MBLayer7::CalculateMedium(int variable, const std::string& text, unsigned char* medium) {
  *medium = mbus::CalculateMedium(variable, text);
}

// The text is converted in place through *text.
void MBLayer7::ChangeMediumLanguage(int fromLanguage, int toLanguage, std::string* text) {
  mbus::ChangeMediumLanguage(fromLanguage, toLanguage, *text);
}

void MBLayer7::ExtractManufacturer(unsigned short code, std::string* text) {
  *text = mbus::ExtractManufacturer(code);
}

void MBLayer7::CalculateManufacturer(const std::string& text, unsigned short* code) {
  *code = mbus::CalculateManufacturer(text);
}

}  // namespace mbus
