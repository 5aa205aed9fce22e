// The selections of the current channel: by secondary address (plain, with fabrication number,
// primary address or special field) and by customer. Each sends a long frame with C 53h to
// address 253; the slave that matches answers with E5h.
//
// Fields are read from their texts two characters per byte: a character beyond the end of a
// text reads as "F" (a short or empty text fills with wildcards), a pair with a character
// outside "0" to "f" gives FFh, and characters beyond the field's size are ignored.
#include <string>
#include <utility>
#include <vector>

#include "mbuscontrol/engine/job_frames.h"
#include "mbuscontrol/interface/command_text.h"
#include "mbuscontrol/interface/member_call.h"
#include "mbuscontrol/interface/text_helpers.h"

namespace mbus {
namespace {

// The CI of a selection mode and the digit its log label carries.
struct SelectionMode {
  unsigned char ci;
  const char* labelDigit;
};

SelectionMode ModeOf(int32_t mode) {
  switch (mode) {
    case 1:
      return {0x56, "1"};
    case 2:
      return {0x51, "2"};
    case 3:
      return {0x55, "3"};
    default:
      return {0x52, ""};
  }
}

// The bytes of a field of `size` bytes, in text order.
std::vector<unsigned char> FieldBytes(const std::string& utf8, int size) {
  const std::string text = LowBytes(utf8, static_cast<std::size_t>(2 * size));
  std::vector<unsigned char> bytes;
  for (std::size_t i = 0; i < static_cast<std::size_t>(2 * size); i += 2) {
    const char high = i < text.size() ? text[i] : 'F';
    const char low = i + 1 < text.size() ? text[i + 1] : 'F';
    unsigned char byte = 0;
    bytes.push_back(HexAscToByte(high, low, &byte) ? byte : 0xFF);
  }
  return bytes;
}

// The field's bytes as upper-case digits in text order: the mask form the frame builder reads.
std::string FieldDigits(const MemberArg& arg, int size) {
  const std::vector<unsigned char> bytes = FieldBytes(arg.text, size);
  return BytesToHexAsc(bytes.data(), bytes.size());
}

// Sends a selection frame (CI, then the data) built for the current channel.
void SendSelection(MBChannel& channel, unsigned char ci, MBJobFrame frame) {
  MBListenCommand command;
  command.listenState = 3;
  command.repeatAddress = 253;
  command.sendBuffer.push_back(ci);
  command.sendBuffer.insert(command.sendBuffer.end(), frame.data.begin(), frame.data.end());
  command.sendLength = static_cast<int32_t>(frame.data.size());
  channel.StartCommand(frame.logText, std::move(command), MBSendKind::kLong, 0x53, 1, -1);
}

// What follows the eight bytes of the secondary address.
enum class Tail { kNone, kFabrication, kPrimary, kSpecial };

// Selection by secondary address from args Mode, DeviceID, Manufacturer, Generation, Medium and
// the tail's argument. The manufacturer 1938h selects any manufacturer, generation and medium
// for the plain and the primary-address form.
void SelectBySecondary(const MemberArgs& args, Tail tail) {
  for (std::size_t i = 1; i <= 4; ++i) {
    if (!args[i].present) return;
  }
  if ((tail == Tail::kFabrication || tail == Tail::kSpecial) && !args[5].present) return;
  MBChannel* channel = CommandChannel();
  if (channel == nullptr) return;
  const SelectionMode mode = ModeOf(args[0].number);
  std::string mask = FieldDigits(args[1], 4);
  std::string rest = FieldDigits(args[2], 2) + FieldDigits(args[3], 1) + FieldDigits(args[4], 1);
  if ((tail == Tail::kNone || tail == Tail::kPrimary) && rest.compare(0, 4, "1938") == 0) {
    rest = "FFFFFFFF";
  }
  mask += rest;
  switch (tail) {
    case Tail::kNone:
      break;
    case Tail::kFabrication:
      mask += FieldDigits(args[5], 4);
      break;
    case Tail::kPrimary: {
      const int32_t primary = args[5].number;
      mask +=
          primary >= 0 && primary <= 255 ? ByteToHexAsc(static_cast<unsigned char>(primary)) : "FD";
      break;
    }
    case Tail::kSpecial:
      mask += FieldDigits(args[5], 6);
      break;
  }
  const std::string head = CommandCode(*channel, 8) + "||";
  SendSelection(*channel, mode.ci, SelectionFrame(mask, mode.ci, head));
}

void APPSelect(const MemberArgs& args, MemberResult*) { SelectBySecondary(args, Tail::kNone); }
void APPSelectFab(const MemberArgs& args, MemberResult*) {
  SelectBySecondary(args, Tail::kFabrication);
}
void APPSelectPrim(const MemberArgs& args, MemberResult*) {
  SelectBySecondary(args, Tail::kPrimary);
}
void APPSelectSp(const MemberArgs& args, MemberResult*) { SelectBySecondary(args, Tail::kSpecial); }

// Selection by customer number and customer address: a wildcard secondary address, then a block
// for each text given (the address block also when neither is), each read in reverse order.
void APPSelectCustom(const MemberArgs& args, MemberResult*) {
  if (!args[1].present || !args[2].present) return;
  MBChannel* channel = CommandChannel();
  if (channel == nullptr) return;
  const SelectionMode mode = ModeOf(args[0].number);
  const bool numberBlock = !args[1].text.empty();
  const bool addressBlock = !args[2].text.empty() || !numberBlock;
  MBJobFrame frame;
  frame.data.assign(8, 0xFF);
  frame.logText = CommandCode(*channel, 9) + "||Customer" + mode.labelDigit + ": ";
  auto addBlock = [&](const MemberArg& arg, unsigned char vife) {
    const std::vector<unsigned char> bytes = FieldBytes(arg.text, 6);
    frame.data.insert(frame.data.end(), {0x06, 0xFD, vife});
    frame.data.insert(frame.data.end(), bytes.rbegin(), bytes.rend());
    frame.logText += BytesToHexAsc(bytes.data(), bytes.size());
  };
  if (numberBlock) addBlock(args[1], 0x11);
  if (numberBlock && addressBlock) frame.logText += ",";
  if (addressBlock) addBlock(args[2], 0x10);
  frame.logText += "|";
  SendSelection(*channel, mode.ci, std::move(frame));
}

}  // namespace

const std::vector<MemberBinding>& SelectMembers() {
  static const std::vector<MemberBinding> bindings = {
      {"APPSelect", MemberKind::kMethod, APPSelect},
      {"APPSelectFab", MemberKind::kMethod, APPSelectFab},
      {"APPSelectPrim", MemberKind::kMethod, APPSelectPrim},
      {"APPSelectSp", MemberKind::kMethod, APPSelectSp},
      {"APPSelectCustom", MemberKind::kMethod, APPSelectCustom},
  };
  return bindings;
}

}  // namespace mbus
