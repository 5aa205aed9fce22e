// The script reader.
#include "mbuscontrol/interface/script_parser.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

namespace mbus {
namespace {

constexpr std::size_t npos = std::u16string_view::npos;
// A field and its closing separator lie within this many characters.
constexpr std::size_t kFieldWindow = 29;
// A field that is skipped, or the format field, lies within this many characters with its
// separator.
constexpr std::size_t kSkipWindow = 30;
// Five selection fields of 13 digits each.
constexpr std::size_t kSelectionField = 13;
constexpr std::size_t kSelectionFields = 5;

bool IsLineEnd(char16_t c) { return c == u'\r' || c == u'\n'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsHexDigit(char16_t c) {
  return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c; }
int HexValue(char16_t c) {
  if (IsDigit(c)) return c - u'0';
  return Upper(c) - u'A' + 10;
}

// The decimal value of the digits among `chars`; nullopt without digits. Values saturate at
// the largest int32, far above every range a record checks.
std::optional<int32_t> DigitsValue(std::u16string_view chars) {
  std::optional<int32_t> value;
  for (const char16_t c : chars) {
    if (!IsDigit(c)) continue;
    const int64_t next = int64_t{value.value_or(0)} * 10 + (c - u'0');
    value = static_cast<int32_t>(std::min<int64_t>(next, INT32_MAX));
  }
  return value;
}

// One record, read from just after the bar that closes its command code. `pos` is the cursor:
// reads that succeed move it past what they consumed; reads that fail leave it.
class RecordReader {
 public:
  RecordReader(std::u16string_view text, std::size_t pos, const ScriptChannelValues& channel,
               ScriptJobs& jobs)
      : text_(text), pos_(pos), channel_(channel), jobs_(jobs) {}

  std::size_t pos() const { return pos_; }

  // Reads the record of `code` and appends its jobs; nothing when it does not read completely.
  void Read(int32_t code);

 private:
  // The first of `separators` within `window` characters from the cursor; npos when none.
  std::size_t Find(std::u16string_view separators, std::size_t window) const;
  // Moves the cursor past the next `separator` within `window` characters.
  bool Skip(char16_t separator, std::size_t window);
  // The digits up to the next `separator` within kFieldWindow, which must have at least one
  // character after it when `more` is set; the cursor moves past the separator.
  std::optional<int32_t> NumberField(char16_t separator, bool more);

  void Port(int32_t code);
  void AddressAndData(int32_t code);
  void Selection(int32_t code);
  void BaudChange();
  void SecondaryAddress();
  void QueueBaudChange(int32_t code, int32_t baudrate);

  std::u16string_view text_;
  std::size_t pos_;
  const ScriptChannelValues& channel_;
  ScriptJobs& jobs_;
};

std::size_t RecordReader::Find(std::u16string_view separators, std::size_t window) const {
  const std::size_t end = std::min(text_.size(), pos_ + window);
  for (std::size_t i = pos_; i < end; ++i) {
    if (separators.find(text_[i]) != npos) return i;
  }
  return npos;
}

bool RecordReader::Skip(char16_t separator, std::size_t window) {
  const std::size_t at = Find(std::u16string_view(&separator, 1), window);
  if (at == npos) return false;
  pos_ = at + 1;
  return true;
}

std::optional<int32_t> RecordReader::NumberField(char16_t separator, bool more) {
  const std::size_t at = Find(std::u16string_view(&separator, 1), kFieldWindow);
  if (at == npos || (more && at + 1 >= text_.size())) return std::nullopt;
  const std::optional<int32_t> value = DigitsValue(text_.substr(pos_, at - pos_));
  if (value) pos_ = at + 1;
  return value;
}

void RecordReader::Read(int32_t code) {
  switch (code) {
    case 0:
    case 2:
      return Port(code);
    case 1:
    case 3:
    case 4:
    case 5:
    case 28:
    case 103:
    case 104:
    case 105:
    case 125:
    case 129:
    case 229:
    case 329: {
      const std::optional<int32_t> number = NumberField(u'|', true);
      if (number && *number <= 255) jobs_.push_back(NewJob(code, *number));
      return;
    }
    case 6:
    case 16:
    case 20:
    case 32:
    case 120:
    case 121:
    case 122:
    case 124:
    case 127:
    case 128:
      jobs_.push_back(NewJob(code, 0));
      return;
    case 7:
    case 13:
    case 30:
    case 31:
    case 107:
    case 113:
    case 123:
    case 323:
    case 324:
      return AddressAndData(code);
    case 8:
    case 9:
    case 108:
    case 109:
      return Selection(code);
    case 14:
    case 15: {
      if (!Skip(u'|', kSkipWindow)) return;
      const std::optional<int32_t> number = NumberField(u'|', false);
      if (number) jobs_.push_back(NewJob(code, *number));
      return;
    }
    case 100:
      return BaudChange();
    case 126:
      return SecondaryAddress();
    default:
      return;
  }
}

// The keyword of a port value: upper case, without blanks (which the reading already dropped).
std::string Keyword(const std::u16string& chars) {
  std::string word;
  for (const char16_t c : chars) word.push_back(c < 0x80 ? static_cast<char>(Upper(c)) : '?');
  return word;
}

void RecordReader::Port(int32_t code) {
  if (!Skip(u'|', kSkipWindow)) return;
  MBPortSettings s{1, 300, 8, 1, 1, 0, 0, 330, 50, 4, 2, 11, 3, channel_.fifoOn, 0};
  // The thirteen values in the order of the port description text, each closed by ",": the
  // numbers go to their settings field; parity and the three keywords (no field) are kept as
  // text and looked at afterwards.
  int32_t* const numbers[] = {
      &s.COMPort, &s.COMBaudrate, &s.COMDatabits, &s.COMStopbits,      nullptr,
      nullptr,    nullptr,        &s.COMTimeout,  &s.COMTimeoutOffset, &s.COMTimeoutByte,
      nullptr,    &s.COMRetries,  &s.COMDeadtime};
  constexpr std::size_t kParity = 4, kRts = 5, kDtr = 6, kWait = 10;
  std::u16string texts[std::size(numbers)];
  for (std::size_t i = 0; i < std::size(numbers); ++i) {
    // An empty value leaves the cursor on its ",": it and every later value keep the defaults.
    const std::size_t at = Find(u",", kFieldWindow);
    if (at == npos || at == pos_ || at + 1 >= text_.size()) continue;
    const std::u16string_view chars = text_.substr(pos_, at - pos_);
    pos_ = at + 1;
    if (numbers[i] != nullptr) {
      if (const std::optional<int32_t> n = DigitsValue(chars)) *numbers[i] = *n;
      continue;
    }
    for (const char16_t c : chars) {
      if (c != u' ') texts[i].push_back(c);
    }
  }
  if (!texts[kParity].empty()) {
    const char16_t p = Upper(texts[kParity][0]);
    if (p == u'N') s.COMParity = 0;
    if (p == u'O') s.COMParity = 2;
    if (p == u'E') s.COMParity = 1;
  }
  const std::string rtsWord = Keyword(texts[kRts]);
  if (rtsWord == "RTS_RESET") s.COMRTSOption = 0;
  if (rtsWord == "RTS_SET") s.COMRTSOption = 1;
  if (rtsWord == "RTS_HANDSHAKE") s.COMRTSOption = 2;
  if (rtsWord == "RTS_TOGGLE") s.COMRTSOption = 3;
  const std::string dtrWord = Keyword(texts[kDtr]);
  if (dtrWord == "DTR_RESET") s.COMDTROption = 0;
  if (dtrWord == "DTR_SET") s.COMDTROption = 1;
  if (dtrWord == "DTR_HANDSHAKE") s.COMDTROption = 2;
  const std::string waitWord = Keyword(texts[kWait]);
  if (waitWord == "NOWAIT") s.COMTimeoutParam = 0;
  if (waitWord == "FULLWAIT") s.COMTimeoutParam = 1;
  if (waitWord == "PARTWAIT") s.COMTimeoutParam = 2;

  // HS, and after a "," the FIFO flag: the first digit "0" clears, any other sets.
  const auto flag = [&](std::u16string_view chars, int32_t* target) {
    const auto digit = std::find_if(chars.begin(), chars.end(), IsDigit);
    if (digit != chars.end()) *target = *digit == u'0' ? 0 : 1;
  };
  const std::size_t hsEnd = Find(u"|,", kFieldWindow);
  if (hsEnd != npos) {
    flag(text_.substr(pos_, hsEnd - pos_), &s.COMHighSpeed);
    pos_ = hsEnd + 1;
    if (text_[hsEnd] == u',') {
      const std::size_t fifoEnd = Find(u"|", kFieldWindow);
      if (fifoEnd != npos) {
        flag(text_.substr(pos_, fifoEnd - pos_), &s.COMFIFOOn);
        pos_ = fifoEnd + 1;
      }
    }
  }
  QueueBaudChange(7, s.COMBaudrate);
  auto job = NewJob(code, 0);
  job->portSettings = std::make_unique<MBPortSettings>(s);
  jobs_.push_back(std::move(job));
}

void RecordReader::QueueBaudChange(int32_t code, int32_t baudrate) {
  if (channel_.autoBaudSndUd == 0 || jobs_.empty()) return;
  const unsigned char ci = BaudChangeCI(baudrate);
  if (ci != 0) jobs_.push_back(NewJob(code, 255, std::string(1, static_cast<char>(ci))));
}

// The five jobs of the two macro telegrams, or none when `data` is no macro.
ScriptJobs MacroJobs(const std::string& data) {
  ScriptJobs jobs;
  if (data.size() != 5 || data.compare(0, 4, "\xAA\x55\xAA\x55") != 0) return jobs;
  if (data[4] == '\x01') {
    jobs.push_back(NewJob(5, 253));
    jobs.push_back(NewJob(7, 253, "\x51\xC8\x40\xFD\x20\x88\x41\xFD\x21"));
    jobs.push_back(NewJob(5, 253));
    jobs.push_back(NewJob(7, 253, "\x51\xC8\x40\xFD\x20\x88\x42\xFD\x21"));
  } else if (data[4] == '\x02') {
    jobs.push_back(NewJob(7, 253, std::string("\x50\x00", 2)));
    jobs.push_back(NewJob(5, 253));
    jobs.push_back(NewJob(7, 253, "\x51\x0F\x33"));
    jobs.push_back(NewJob(5, 253));
    jobs.push_back(NewJob(7, 253, "\x51\x0F\x34"));
  }
  return jobs;
}

void RecordReader::AddressAndData(int32_t code) {
  const std::optional<int32_t> address = NumberField(u'|', true);
  if (!address) return;
  const std::size_t formatEnd = Find(u"|", kSkipWindow);
  if (formatEnd == npos) return;
  const std::u16string_view format = text_.substr(pos_, formatEnd - pos_);
  pos_ = formatEnd + 1;
  int32_t second = 0;
  if (code == 30 || code == 31) {
    second = DigitsValue(format).value_or(0);
  } else if (format.find_first_of(u"Dd") != npos) {
    second = 1;
  }
  std::size_t end = pos_;
  while (end < text_.size() && !IsLineEnd(text_[end])) ++end;
  const std::u16string_view chars = text_.substr(pos_, end - pos_);
  pos_ = end;

  const bool bytes = code == 7 || code == 107 || code == 13 || code == 113;
  std::string data;
  if (bytes && second == 1) {
    // Three decimal digits a byte; one or two digits left over are dropped.
    std::u16string digits;
    for (const char16_t c : chars) {
      if (IsDigit(c)) digits.push_back(c);
    }
    for (std::size_t i = 0; i + 3 <= digits.size(); i += 3) {
      const int v = (digits[i] - u'0') * 100 + (digits[i + 1] - u'0') * 10 + (digits[i + 2] - u'0');
      data.push_back(static_cast<char>(v % 256));
    }
  } else if (bytes && second == 0) {
    // Two hexadecimal digits a byte; a last single digit is dropped.
    std::u16string digits;
    for (const char16_t c : chars) {
      if (IsHexDigit(c)) digits.push_back(c);
    }
    for (std::size_t i = 0; i + 2 <= digits.size(); i += 2) {
      data.push_back(static_cast<char>(HexValue(digits[i]) * 16 + HexValue(digits[i + 1])));
    }
  } else {
    for (const char16_t c : chars) data.push_back(static_cast<char>(c & 0xFF));
  }
  if (*address > 255) return;
  if (code == 13) {
    ScriptJobs macro = MacroJobs(data);
    if (!macro.empty()) {
      for (auto& job : macro) jobs_.push_back(std::move(job));
      return;
    }
  }
  auto job = NewJob(code, *address, std::move(data));
  job->parameter2 = second;
  jobs_.push_back(std::move(job));
}

void RecordReader::Selection(int32_t code) {
  const std::size_t colon = Find(u":", kSkipWindow);
  if (colon == npos) return;
  int32_t ci = 0x52;
  if (colon > 0) {
    const char16_t mode = text_[colon - 1];
    if (mode == u'1') ci = 0x56;
    if (mode == u'2') ci = 0x51;
    if (mode == u'3') ci = 0x55;
  }
  pos_ = colon + 1;
  // One storage of five 13-digit fields: a field of more than 13 digits goes on in the next
  // field's storage (the next field then writes over it from its own start); the digits end
  // with the storage.
  std::string fields(kSelectionField * kSelectionFields, 'F');
  std::size_t lastFieldDigits = 0;
  bool end = false;
  for (std::size_t f = 0; f < kSelectionFields && !end; ++f) {
    if (pos_ >= text_.size() || text_[pos_] == u',') break;  // an empty field ends the mask
    std::size_t write = f * kSelectionField;
    std::size_t digits = 0;
    for (;;) {
      if (pos_ >= text_.size()) {
        end = true;
        break;
      }
      const char16_t c = text_[pos_];
      if (c == u'|' || IsLineEnd(c)) {
        end = true;
        break;
      }
      ++pos_;
      if (c == u',') break;
      if (IsHexDigit(c) && write < fields.size()) {
        fields[write++] = static_cast<char>(Upper(c));
        ++digits;
      }
    }
    lastFieldDigits = f == kSelectionFields - 1 ? digits : 0;
  }
  const auto field = [&](std::size_t f, std::size_t count) {
    return fields.substr(f * kSelectionField, count);
  };
  std::string mask;
  if (code == 8 || code == 108) {
    mask = field(0, 8) + field(1, 4) + field(2, 2) + field(3, 2);
    if (lastFieldDigits >= 1 && lastFieldDigits <= 2) mask += field(4, 2);
    if (lastFieldDigits >= 3 && lastFieldDigits <= 8) mask += field(4, 8);
    if (lastFieldDigits >= 9) mask += field(4, 12);
  } else {
    mask = field(0, 12) + field(1, 12);
  }
  jobs_.push_back(NewJob(code, ci, std::move(mask)));
}

void RecordReader::BaudChange() {
  if (!Skip(u',', kSkipWindow)) return;
  const std::optional<int32_t> baudrate = NumberField(u',', true);
  if (!baudrate) return;
  QueueBaudChange(107, *baudrate);
  jobs_.push_back(NewJob(100, *baudrate));
}

void RecordReader::SecondaryAddress() {
  if (!Skip(u'|', kSkipWindow)) return;
  const std::size_t at = Find(u"|", kFieldWindow);
  if (at == npos) return;
  std::string address;
  for (const char16_t c : text_.substr(pos_, at - pos_)) {
    if (IsDigit(c)) address.push_back(static_cast<char>(c));
    if (c == u'F' || c == u'f') address.push_back('F');
  }
  if (address.empty()) return;
  pos_ = at + 1;
  address.resize(8, 'F');
  jobs_.push_back(NewJob(126, 0, std::move(address)));
}

}  // namespace

unsigned char BaudChangeCI(int32_t baudrate) {
  static const int32_t kRates[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400};
  for (std::size_t i = 0; i < std::size(kRates); ++i) {
    if (kRates[i] == baudrate) return static_cast<unsigned char>(0xB8 + i);
  }
  return 0;
}

std::unique_ptr<MBChannelJob> NewJob(int32_t code, int32_t parameter, std::string data) {
  auto job = std::make_unique<MBChannelJob>();
  job->code = code;
  job->parameter = parameter;
  job->data = std::move(data);
  return job;
}

ScriptJobs ParseScript(std::u16string_view script, const ScriptChannelValues& channel) {
  const std::u16string_view text = script.substr(0, kScriptMaxCharacters);
  ScriptJobs jobs;
  const auto skipBlankLines = [&](std::size_t p) {
    while (p < text.size() && (IsLineEnd(text[p]) || text[p] == u' ')) ++p;
    return p;
  };
  std::size_t pos = skipBlankLines(0);
  while (pos < text.size()) {
    const std::size_t start = pos;
    std::size_t cursor = start;
    // The command code: its digits up to "|" within the first 29 characters, and at least one
    // character after the bar.
    const std::size_t bar = text.substr(start, kFieldWindow).find(u'|');
    if (bar != npos && start + bar + 1 < text.size()) {
      if (const std::optional<int32_t> code = DigitsValue(text.substr(start, bar))) {
        RecordReader reader(text, start + bar + 1, channel, jobs);
        reader.Read(*code);
        cursor = reader.pos();
      }
    }
    // The line ends at the next CR or LF, or where the record's reading already passed one.
    const std::u16string_view read = text.substr(start, cursor - start);
    if (read.find_first_of(u"\r\n") == npos) {
      while (cursor < text.size() && !IsLineEnd(text[cursor])) ++cursor;
    }
    pos = skipBlankLines(cursor);
  }
  return jobs;
}

}  // namespace mbus
