// mbus_decode: decodes one M-Bus frame given as hexadecimal text (a file name argument, or
// standard input) and prints the receive code, the slave header and one line per data record.
// Exit status 0 when the frame is a long frame whose answer was decoded, 1 otherwise.
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "mbuscontrol/engine/options.h"
#include "mbuscontrol/engine/tools/frame_decode.h"

int main(int argc, char** argv) {
  std::stringstream text;
  if (argc > 1) {
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
      std::cerr << "mbus_decode: cannot read " << argv[1] << "\n";
      return 1;
    }
    text << file.rdbuf();
  } else {
    text << std::cin.rdbuf();
  }
  const auto frame = mbus::ParseHexFrame(text.str());
  if (!frame) {
    std::cerr << "mbus_decode: the input is not hexadecimal byte pairs\n";
    return 1;
  }
  mbus::ResetMBusOptions();
  mbus::MBusOption.OPTOnlyVIFUnitsWithoutMultiplier = 0;
  auto layer = std::make_unique<mbus::MBLayer7>();
  mbus::MBTelegram answer;
  const int code = mbus::ClassifyAndDecode(*frame, layer.get(), &answer);
  std::cout << mbus::DescribeAnswer(code, answer);
  return mbus::AnswerDecoded(code, answer) ? 0 : 1;
}
