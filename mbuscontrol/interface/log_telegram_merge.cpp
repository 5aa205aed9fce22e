// Joining the split telegrams of three manufacturers' meters in a channel's telegram log.
#include "mbuscontrol/interface/log_telegram_merge.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>

#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/interface/control_state.h"
#include "mbuscontrol/interface/member_call.h"
#include "mbuscontrol/interface/text_helpers.h"

namespace mbus {
namespace {

// Start, C, A, CI and the fixed data header of a long frame: the records begin after them.
constexpr std::size_t kHeaderBytes = 19;
// Checksum and stop byte.
constexpr std::size_t kTrailerBytes = 2;
// The length of the short telegrams that carry a counter value as six characters at 23 to 28.
constexpr std::size_t kCounterTelegramBytes = 31;

// A fresh decode of an entry that holds a long frame; nullptr for every other entry.
std::unique_ptr<MBTelegram> Decode(const MBChannelLogEntry& entry) {
  if (entry.result != 3 || entry.received.empty()) return nullptr;
  auto telegram = std::make_unique<MBTelegram>();
  telegram->InterpretAnswer(entry.result, entry.C, entry.A, entry.CI,
                            reinterpret_cast<const unsigned char*>(entry.received.data()),
                            static_cast<int>(entry.received.size()));
  return telegram;
}

// The meters whose telegrams are joined or carry dated maxima (manufacturer 22A2h).
bool FitsJoin(const MBTelegram& t) {
  return t.manufacturerCode == 0x22A2 && (t.version & 0xF0) == 0;
}

// The meters whose short telegrams carry counter values (2324h, 4965h).
bool FitsCounterValues(const MBTelegram& t) {
  const int nibble = t.version & 0xF0;
  return (t.manufacturerCode == 0x2324 || t.manufacturerCode == 0x4965) &&
         (nibble == 0 || nibble == 0x80);
}

// Three telegrams of one meter: E at index i, S and T after it (with an E5 acknowledgement
// between them passed over); `last` the index of the last of them.
struct Group {
  MBChannelLogEntry* e;
  MBChannelLogEntry* s;
  MBChannelLogEntry* t;
  long last;
};

std::optional<Group> FindGroup(MBChannelLog& log, long i, bool (*fits)(const MBTelegram&)) {
  // Only entries below n - 1 take part: the newest one may still be completed.
  const long limit = static_cast<long>(log.size()) - 1;
  const auto at = [&](long k) { return log[static_cast<std::size_t>(k)].get(); };
  const auto fitting = [&](long k) {
    const std::unique_ptr<MBTelegram> t = Decode(*at(k));
    return t && fits(*t) ? std::optional<uint32_t>(t->ident) : std::nullopt;
  };
  const std::optional<uint32_t> ident = fitting(i);
  if (!ident || i + 1 >= limit) return std::nullopt;
  long j = 1;
  if (at(i + 1)->result == 0 && i + 2 < limit) j = 2;
  const long s = i + j;
  if (fitting(s) != ident || i + j + 1 >= limit) return std::nullopt;
  ++j;
  if (at(i + j)->result == 0 && i + j + 1 < limit) ++j;
  const long t = i + j;
  if (fitting(t) != ident) return std::nullopt;
  return Group{at(i), at(s), at(t), t};
}

// `bytes` without checksum and stop byte, from `from` on.
std::string Body(const std::string& bytes, std::size_t from) {
  return bytes.substr(from, bytes.size() - kTrailerBytes - from);
}

// E takes the new bytes; the entries after E up to the group's last are deleted.
void Replace(MBChannelLog& log, long i, const Group& group, std::string bytes) {
  group.e->received = std::move(bytes);
  log.erase(log.begin() + i + 1, log.begin() + group.last + 1);
}

// Six characters read as hexadecimal digits, most significant first, each as HexAscToByte
// reads the low digit of a pair; a character it refuses counts 0.
uint32_t CounterValue(const std::string& bytes) {
  uint32_t value = 0;
  for (std::size_t k = 23; k <= 28; ++k) {
    unsigned char digit = 0;
    HexAscToByte('0', bytes[k], &digit);
    value = value << 4 | digit;
  }
  return value;
}

// A 32-bit integer record with DIF `dif` and the dimensionless VIF FD 3A.
std::string CounterRecord(unsigned char dif, uint32_t value) {
  std::string record = {static_cast<char>(dif), '\xFD', '\x3A'};
  for (int b = 0; b < 4; ++b) record.push_back(static_cast<char>(value >> (8 * b) & 0xFF));
  return record;
}

// The time stamp CCYYMMDDhhmm00 of a date text "DD.MM.CCYY hh:mm".
std::string MaximumTimeStamp(const std::string& date) {
  return date.substr(6, 4) + date.substr(3, 2) + date.substr(0, 2) + date.substr(11, 2) +
         date.substr(14, 2) + "00";
}

bool IsDatedMaximum(const MBDataRecord& r) {
  return r.specialDif == 0 && r.dataField == 4 && r.functionField == 1 && r.tariff == 0 &&
         r.vibLength == 1 && !r.vib.empty() && r.vib[0] == 0x6D && r.valueText &&
         r.valueText->size() == 16;
}

bool IsRealMaximum(const MBDataRecord& r) {
  return r.specialDif == 0 && r.dataField == 5 && r.functionField == 1 && r.tariff == 0;
}

}  // namespace

void JoinSplitTelegrams(MBChannelLog& log) {
  for (long i = 0; i < static_cast<long>(log.size()) - 1; ++i) {
    const std::optional<Group> group = FindGroup(log, i, FitsJoin);
    if (!group) continue;
    std::array<const std::string*, 3> parts = {&group->e->received, &group->s->received,
                                               &group->t->received};
    const std::size_t e = parts[0]->size(), s = parts[1]->size(), t = parts[2]->size();
    // Two equal lengths leave the roles open: such a group stays as it is.
    if (e == s || e == t || s == t) continue;
    std::sort(parts.begin(), parts.end(),
              [](const std::string* a, const std::string* b) { return a->size() < b->size(); });
    const std::string& shortest = *parts[0];
    if (shortest.size() < kHeaderBytes + kTrailerBytes) continue;
    std::string joined = Body(shortest, 0) + Body(*parts[1], kHeaderBytes) +
                         Body(*parts[2], kHeaderBytes) +
                         shortest.substr(shortest.size() - kTrailerBytes);
    Replace(log, i, *group, std::move(joined));
  }
}

void AppendCounterValues(MBChannelLog& log) {
  for (long i = 0; i < static_cast<long>(log.size()) - 1; ++i) {
    const std::optional<Group> group = FindGroup(log, i, FitsCounterValues);
    if (!group) continue;
    const std::string& e = group->e->received;
    const std::string& s = group->s->received;
    const std::string& t = group->t->received;
    if (e.size() == s.size() && s.size() == t.size()) continue;
    // S is the first short one; the base is the longer of the other two. When S is not shorter
    // than either, the roles are open and the group stays as it is.
    const std::string* base = nullptr;
    const std::string* other = nullptr;
    if (s.size() < e.size()) {
      base = &e;
      other = &t;
    } else if (s.size() < t.size()) {
      base = &t;
      other = &e;
    } else {
      continue;
    }
    if (s.size() != kCounterTelegramBytes || other->size() != kCounterTelegramBytes) continue;
    std::string extended = Body(*base, 0) + CounterRecord(0x04, CounterValue(s)) +
                           CounterRecord(0x44, CounterValue(*other)) +
                           base->substr(base->size() - kTrailerBytes);
    Replace(log, i, *group, std::move(extended));
  }
}

void AddDatedMaximumEntries(MBChannelLog& log) {
  const long n = static_cast<long>(log.size());
  for (long i = 0; i < n - 1; ++i) {
    const MBChannelLogEntry& e = *log[static_cast<std::size_t>(i)];
    const std::unique_ptr<MBTelegram> telegram = Decode(e);
    if (!telegram || !FitsJoin(*telegram) || e.received.size() < kHeaderBytes) continue;
    const std::vector<MBDataRecord>& records = telegram->records;
    const std::size_t count =
        std::min(records.size(), static_cast<std::size_t>(std::max(telegram->recordCount, 0)));
    for (std::size_t k = 0; k < count; ++k) {
      if (!IsDatedMaximum(records[k])) continue;
      if (k + 1 < count && IsRealMaximum(records[k + 1])) {
        const MBDataRecord& value = records[k + 1];
        auto entry = std::make_unique<MBChannelLogEntry>();
        entry->result = e.result;
        entry->receivedSomething = e.receivedSomething;
        entry->longFrameType = e.longFrameType;
        entry->C = e.C;
        entry->A = e.A;
        entry->CI = e.CI;
        entry->timeStamp = MaximumTimeStamp(*records[k].valueText);
        entry->command = e.command;
        // D5 81 03: the DIF of a 32-bit real maximum with storage number 99.
        std::string bytes = e.received.substr(0, kHeaderBytes) + "\xD5\x81\x03";
        bytes.append(value.vib.begin(),
                     value.vib.begin() + std::min<std::size_t>(value.vib.size(), value.vibLength));
        const uint32_t real = std::bit_cast<uint32_t>(value.realValue);
        for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<char>(real >> (8 * b) & 0xFF));
        bytes += "\x11\x16";
        entry->received = std::move(bytes);
        log.push_back(std::move(entry));
      }
      ++k;  // the record after a dated maximum is not one itself
    }
  }
}

namespace {

// Both passes run under one hold of the log lock, so the listen thread adds or completes no
// entry during or between them.
void LOGInterpretSpecial(const MemberArgs&, MemberResult*) {
  MBChannel* channel = CurrentChannel();
  if (channel == nullptr) return;
  MBusLockGuard lock(MBusLockLog);
  JoinSplitTelegrams(channel->log);
  AppendCounterValues(channel->log);
}

void LOGInterpretSpecial2(const MemberArgs&, MemberResult*) {
  MBChannel* channel = CurrentChannel();
  if (channel == nullptr) return;
  MBusLockGuard lock(MBusLockLog);
  AddDatedMaximumEntries(channel->log);
}

}  // namespace

const std::vector<MemberBinding>& LogMergeMembers() {
  static const std::vector<MemberBinding> bindings = {
      {"LOGInterpretSpecial", MemberKind::kMethod, LOGInterpretSpecial},
      {"LOGInterpretSpecial2", MemberKind::kMethod, LOGInterpretSpecial2},
  };
  return bindings;
}

}  // namespace mbus
