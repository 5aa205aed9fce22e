// The telegram-log members: the size of the current channel's log, its clearing, and its
// entries as text, raw or with every answer decoded anew into the cooked layouts.
//
// A retrieve member copies each entry under MBusLockLog and formats the copy after leaving
// the lock. The decoding fills an answer of its own, which no other thread sees, so it takes no
// lock (the text tables it reads guard themselves). An entry that the log no longer holds when
// it is fetched is left out.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "mbuscontrol/engine/meter_text.h"
#include "mbuscontrol/engine/slave_list_line.h"
#include "mbuscontrol/interface/control_state.h"
#include "mbuscontrol/interface/cooked_text.h"
#include "mbuscontrol/interface/member_call.h"
#include "mbuscontrol/interface/text_helpers.h"

namespace mbus {
namespace {

// Job codes whose entry shows the result code alone: port open and close, the modem jobs and
// the central unit's service jobs.
bool ShowsResultOnly(int32_t job) {
  switch (job) {
    case 0:
    case 16:
    case 30:
    case 31:
    case 32:
    case 100:
    case 121:
    case 123:
    case 127:
    case 128:
      return true;
    default:
      return false;
  }
}
constexpr int32_t kJobSlaveList = 122;
constexpr int32_t kJobServiceOpen = 124;

// How an entry's answer is shown: raw values, or one of the cooked variants.
struct EntryForm {
  bool decimal = true;
  std::optional<CookedVariant> cooked;  // absent: raw
};

// The bytes as text up to the first zero byte; bytes above 7Fh as Latin-1.
std::string SlaveListText(const std::string& bytes) {
  std::string text;
  for (char c : bytes) {
    if (c == '\0') break;
    AppendMeterCharacter(text, static_cast<unsigned char>(c));
  }
  return text;
}

LinkFields EntryLink(const MBChannelLogEntry& entry) {
  LinkFields link;
  link.receiveCode = entry.result;
  link.longFrameType = entry.longFrameType;
  link.receivedSomething = entry.receivedSomething;
  link.C = entry.C;
  link.A = entry.A;
  link.CI = entry.CI;
  return link;
}

// The answer of an entry decoded into a temporary answer of this call; the channel's own
// answer stays untouched.
std::string CookedPart(const MBChannelLogEntry& entry, const EntryForm& form) {
  if (entry.received.empty()) return {};
  auto answer = std::make_unique<MBTelegram>();
  answer->InterpretAnswer(entry.result, entry.C, entry.A, entry.CI,
                          reinterpret_cast<const unsigned char*>(entry.received.data()),
                          static_cast<int>(entry.received.size()));
  return CookedText(EntryLink(entry), *answer, form.decimal, *form.cooked);
}

std::string EntryText(const MBChannelLogEntry& entry, const EntryForm& form) {
  std::string text = entry.command + "|" + entry.timeStamp + "|";
  const int32_t job = static_cast<int32_t>(std::strtol(entry.command.c_str(), nullptr, 10));
  if (ShowsResultOnly(job)) return text + std::to_string(entry.result);
  if (job == kJobServiceOpen) return text + "0";
  if (job == kJobSlaveList) {
    const std::string list = SlaveListText(entry.received);
    return text + (form.decimal ? list : SlaveListHexForm(list));
  }
  if (form.cooked) return text + CookedPart(entry, form);
  text += LinkFieldsText(EntryLink(entry), form.decimal);
  text += ByteDigits(reinterpret_cast<const unsigned char*>(entry.received.data()),
                     entry.received.size(), form.decimal);
  return text;
}

void Retrieve(const MemberArgs& args, MemberResult* result, EntryForm form) {
  MBChannel* channel = CurrentChannel();
  if (channel == nullptr) return;
  const int32_t start = args[0].number;
  const int32_t end = args[1].number;
  int32_t upper = 0;
  {
    MBusLockGuard lock(MBusLockLog);
    upper = static_cast<int32_t>(channel->log.size()) - 1;
  }
  if (start < 0 || (end != 0 && end != -1 && end < start) || upper < 0 || start > upper) return;
  const int32_t last = end == 0 ? start : end == -1 ? upper : end;
  std::string text;
  for (int32_t i = start; i <= last && i <= upper; ++i) {
    MBChannelLogEntry entry;
    {
      MBusLockGuard lock(MBusLockLog);
      if (i >= static_cast<int32_t>(channel->log.size())) continue;
      entry = *channel->log[i];
    }
    if (i != start) text += "\r\n";
    text += EntryText(entry, form);
  }
  result->text = std::move(text);
}

void LOGMaxEntriesGet(const MemberArgs&, MemberResult* result) {
  MBChannel* channel = CurrentChannel();
  if (channel == nullptr) return;
  MBusLockGuard lock(MBusLockLog);
  result->number = channel->LOGMaxEntries;
}

// The oldest entries go until the log holds no more than the new maximum.
void LOGMaxEntriesPut(const MemberArgs& args, MemberResult*) {
  MBChannel* channel = CurrentChannel();
  if (channel == nullptr) return;
  const int32_t max = args[0].number;
  MBusLockGuard lock(MBusLockLog);
  channel->LOGMaxEntries = max;
  const std::size_t keep = static_cast<std::size_t>(std::max(max, 0));
  auto& log = channel->log;
  if (log.size() > keep) log.erase(log.begin(), log.begin() + (log.size() - keep));
}

void LOGUpperBound(const MemberArgs&, MemberResult* result) {
  MBChannel* channel = CurrentChannel();
  if (channel == nullptr) return;
  MBusLockGuard lock(MBusLockLog);
  result->number = static_cast<int32_t>(channel->log.size()) - 1;
}

void LOGReset(const MemberArgs&, MemberResult*) {
  MBChannel* channel = CurrentChannel();
  if (channel == nullptr) return;
  MBusLockGuard lock(MBusLockLog);
  channel->ClearLog();
}

void LOGRetrieveRawDataDec(const MemberArgs& args, MemberResult* result) {
  Retrieve(args, result, {true, std::nullopt});
}
void LOGRetrieveRawDataHex(const MemberArgs& args, MemberResult* result) {
  Retrieve(args, result, {false, std::nullopt});
}
void LOGRetrieveCookedDataDec(const MemberArgs& args, MemberResult* result) {
  Retrieve(args, result, {true, CookedVariant::kBase});
}
void LOGRetrieveCookedDataHex(const MemberArgs& args, MemberResult* result) {
  Retrieve(args, result, {false, CookedVariant::kBase});
}
void LOGRetrieveCookedDataDec2(const MemberArgs& args, MemberResult* result) {
  Retrieve(args, result, {true, CookedVariant::kCodes});
}
void LOGRetrieveCookedDataHex2(const MemberArgs& args, MemberResult* result) {
  Retrieve(args, result, {false, CookedVariant::kCodes});
}
void LOGRetrieveCookedDataDec3(const MemberArgs& args, MemberResult* result) {
  Retrieve(args, result, {true, CookedVariant::kCodesAndText});
}
void LOGRetrieveCookedDataHex3(const MemberArgs& args, MemberResult* result) {
  Retrieve(args, result, {false, CookedVariant::kCodesAndText});
}
void LOGRetrieveCookedDataDec4(const MemberArgs& args, MemberResult* result) {
  Retrieve(args, result, {true, CookedVariant::kScaled});
}
void LOGRetrieveCookedDataHex4(const MemberArgs& args, MemberResult* result) {
  Retrieve(args, result, {false, CookedVariant::kScaled});
}

}  // namespace

const std::vector<MemberBinding>& LogMembers() {
  static const std::vector<MemberBinding> bindings = {
      {"LOGMaxEntries", MemberKind::kGet, LOGMaxEntriesGet},
      {"LOGMaxEntries", MemberKind::kPut, LOGMaxEntriesPut},
      {"LOGUpperBound", MemberKind::kGet, LOGUpperBound},
      {"LOGReset", MemberKind::kMethod, LOGReset},
      {"LOGRetrieveRawDataDec", MemberKind::kGet, LOGRetrieveRawDataDec},
      {"LOGRetrieveRawDataHex", MemberKind::kGet, LOGRetrieveRawDataHex},
      {"LOGRetrieveCookedDataDec", MemberKind::kGet, LOGRetrieveCookedDataDec},
      {"LOGRetrieveCookedDataHex", MemberKind::kGet, LOGRetrieveCookedDataHex},
      {"LOGRetrieveCookedDataDec2", MemberKind::kGet, LOGRetrieveCookedDataDec2},
      {"LOGRetrieveCookedDataHex2", MemberKind::kGet, LOGRetrieveCookedDataHex2},
      {"LOGRetrieveCookedDataDec3", MemberKind::kGet, LOGRetrieveCookedDataDec3},
      {"LOGRetrieveCookedDataHex3", MemberKind::kGet, LOGRetrieveCookedDataHex3},
      {"LOGRetrieveCookedDataDec4", MemberKind::kGet, LOGRetrieveCookedDataDec4},
      {"LOGRetrieveCookedDataHex4", MemberKind::kGet, LOGRetrieveCookedDataHex4},
  };
  return bindings;
}

}  // namespace mbus
