#include "mbuscontrol/engine/value_information.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "mbuscontrol/engine/language_texts.h"
#include "mbuscontrol/engine/meter_text.h"
#include "mbuscontrol/engine/vib_parts.h"
#include "mbuscontrol/engine/vif_tables.h"

namespace mbus {
namespace {

constexpr int kMaxVibLength = 270;
constexpr unsigned char kVifTableFB = 0xFB;
constexpr unsigned char kVifTableFD = 0xFD;
constexpr unsigned char kVifAny = 0xFE;
constexpr unsigned char kVifManufacturer = 0xFF;
constexpr unsigned char kVifeNonMetric = 0x3D;
constexpr const char* kVifeSeparator = "->";

bool IsPlainTextVif(unsigned char vif) { return (vif & 0x7F) == 0x7C; }

// The double nearest to digits × 10^exponent (from_chars rounds correctly, so 0.006 is the
// same double as the literal 0.006, which a product like 60 × 1e-4 would not always be; it
// also ignores the process locale).
double Decimal(int digits, int exponent) {
  const std::string text = std::to_string(digits) + "e" + std::to_string(exponent);
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Appends "->" and the bytes vib[from..length-1] as upper-case hexadecimal digits: what
// follows VIF FFh or a VIFE 7Fh/FFh belongs to the manufacturer.
void AppendManufacturerBytes(std::string& text, const unsigned char* vib, int from, int length) {
  text += kVifeSeparator;
  for (int i = from; i < length; ++i) {
    text += HTATab[vib[i] >> 4];
    text += HTATab[vib[i] & 0x0F];
  }
}

// Appends the texts of the VIFEs of the VIB (see TrueVifes); a non-metric VIFE rewrites the
// text built so far instead. A VIFE 7Fh/FFh adds its own text and the bytes after it in hex.
void AppendVifes(std::string& text, const unsigned char* vib, int length) {
  const VifeSpan vifes = TrueVifes(vib, length);
  for (int i = vifes.first; i < vifes.end; ++i) {
    const int code = vib[i] & 0x7F;
    if (code == kVifeNonMetric) {
      VIBMetric2NonMetric(text);
    } else {
      text += kVifeSeparator;
      text += TableText(MBL7_VIFEVar, code);
    }
  }
  if (vifes.manufacturer >= 0) {
    text += kVifeSeparator;
    text += TableText(MBL7_VIFEVar, 0x7F);
    AppendManufacturerBytes(text, vib, vifes.manufacturer + 1, length);
  }
}

// Appends the text of a plain-text VIB: vib[1] characters from vib[2] (as far as they were
// received, up to a terminator), then the texts of any VIFEs after them.
void AppendPlainText(std::string& text, const unsigned char* vib, int length) {
  if (length <= 1) return;
  int count = vib[1];
  if (count > length - 2) count = length - 2;
  for (int i = 0; i < count && vib[2 + i] != 0; ++i) AppendMeterCharacter(text, vib[2 + i]);
  AppendVifes(text, vib, length);
}

std::string PlainText(const unsigned char* vib, int length) {
  std::string text;
  AppendPlainText(text, vib, length);
  return text;
}

// Appends "Manufacturer specific->" and the remaining bytes in hex.
void AppendManufacturerSpecific(std::string& text, const unsigned char* vib, int length) {
  text += TableText(MBL7_VIFVar, 0x7F);
  AppendManufacturerBytes(text, vib, 1, length);
}

// Base unit of a class with the factor to it.
struct ClassFactor {
  int unitClass;
  double factor;
};

// Row of the base-unit text of each unit class 1..16 (table, row).
struct BaseUnitRow {
  const TextTable* table;
  int row;
};
const BaseUnitRow kBaseUnitRows[17] = {
    {nullptr, 0},           {&MBL7_VIFVar, 0x06}, {&MBL7_VIFVar, 0x0E}, {&MBL7_VIFVar, 0x16},
    {&MBL7_VIFVar, 0x1B},   {&MBL7_VIFVar, 0x2E}, {&MBL7_VIFVar, 0x36}, {&MBL7_VIFVar, 0x3E},
    {&MBL7_VIFVar, 0x53},   {&MBL7_VIFVar, 0x5B}, {&MBL7_VIFVar, 0x5F}, {&MBL7_VIFVar, 0x63},
    {&MBL7_VIFVar, 0x67},   {&MBL7_VIFVar, 0x6B}, {&MBL7_VIFVar, 0x6E}, {&MBL7_VIFVarFD, 0x49},
    {&MBL7_VIFVarFD, 0x5C},
};

// Class and factor of a fixed-data unit code; class 99 when it has none.
ClassFactor FixedUnitClass(int u) {
  if (u >= 0x02 && u <= 0x0A) return {1, Decimal(1, u - 0x05)};
  if (u >= 0x0B && u <= 0x13) return {2, Decimal(1, u - 0x0E)};
  if (u >= 0x14 && u <= 0x1C) return {5, Decimal(1, u - 0x17)};
  if (u >= 0x1D && u <= 0x25) return {6, Decimal(1, u - 0x20)};
  if (u >= 0x26 && u <= 0x2E) return {3, Decimal(1, u - 0x2C)};
  if (u >= 0x2F && u <= 0x37) return {7, Decimal(1, u - 0x35)};
  if (u == 0x38) return {9, Decimal(1, -3)};
  if (u == 0x39) return {14, 1.0};
  return {kNoUnitClass, 1.0};
}

// Class and factor of a primary VIF code (VIF & 7Fh); class 99 when it has none.
ClassFactor PrimaryVifClass(int c) {
  const int n = c & 7;
  const int nn = c & 3;
  switch (c & 0x78) {
    case 0x00:
      return {1, Decimal(1, n - 6)};
    case 0x08:
      return {2, Decimal(1, n - 6)};
    case 0x10:
      return {3, Decimal(1, n - 6)};
    case 0x18:
      return {4, Decimal(1, n - 3)};
    case 0x28:
      return {5, Decimal(1, n - 6)};
    case 0x30:
      return {6, Decimal(1, n - 6)};
    case 0x38:
      return {7, Decimal(1, n - 6)};
    case 0x40:
      return {7, Decimal(6, n - 6)};  // per minute: 60 × 10^(n − 7)
    case 0x48:
      return {7, Decimal(36, n - 7)};  // per second: 3600 × 10^(n − 9)
    case 0x50:
      return {8, Decimal(1, n - 3)};
    default:
      break;
  }
  switch (c & 0x7C) {
    case 0x58:
      return {9, Decimal(1, nn - 3)};
    case 0x5C:
      return {10, Decimal(1, nn - 3)};
    case 0x60:
      return {11, Decimal(1, nn - 3)};
    case 0x64:
      return {12, Decimal(1, nn - 3)};
    case 0x68:
      return {13, Decimal(1, nn - 3)};
    default:
      break;
  }
  if (c == 0x6E) return {14, 1.0};
  return {kNoUnitClass, 1.0};
}

// Class and factor of a code of the FBh extension table.
ClassFactor TableFBClass(int c) {
  switch (c) {
    case 0x00:
      return {1, 100.0};
    case 0x01:
      return {1, 1000.0};
    case 0x08:
      return {2, 100.0};
    case 0x09:
      return {2, 1000.0};
    case 0x10:
      return {3, 100.0};
    case 0x11:
      return {3, 1000.0};
    case 0x18:
      return {4, 100000.0};
    case 0x19:
      return {4, 1000000.0};
    case 0x28:
      return {5, 100.0};
    case 0x29:
      return {5, 1000.0};
    case 0x30:
      return {6, 100.0};
    case 0x31:
      return {6, 1000.0};
    default:
      return {kNoUnitClass, 1.0};
  }
}

// Class and factor of a code of the FDh extension table.
ClassFactor TableFDClass(int c) {
  if (c >= 0x40 && c <= 0x4F) return {15, Decimal(1, c - 0x49)};
  if (c >= 0x50 && c <= 0x5F) return {16, Decimal(1, c - 0x5C)};
  return {kNoUnitClass, 1.0};
}

// Fills the result from a class and factor: the base-unit text, or the code's own text.
void SetClass(NormalisedUnit& result, ClassFactor cf, const TextTable& ownTable, int ownRow) {
  result.unitClass = cf.unitClass;
  result.factor = cf.factor;
  if (cf.unitClass == kNoUnitClass) {
    result.text = TableText(ownTable, ownRow);
  } else {
    const BaseUnitRow& base = kBaseUnitRows[cf.unitClass];
    result.text = TableText(*base.table, base.row);
  }
}

// A letter A-Z or a-z, whatever the process locale.
bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Multiplier written in an English unit text: a '0' right before the "[" (only blanks and
// letters between them) gives 10, "00" gives 100, anything else 1.
int MultiplierOfText(const char* text) {
  const std::string_view view(text);
  const size_t bracket = view.find('[');
  if (bracket == std::string_view::npos) return 1;
  for (size_t i = bracket; i-- > 0;) {
    const unsigned char c = static_cast<unsigned char>(view[i]);
    if (c == '0') return (i >= 1 && view[i - 1] == '0') ? 100 : 10;
    if (c != ' ' && !IsAsciiLetter(c)) return 1;
  }
  return 1;
}

// The multiplier of every row of the four unit tables, read once from their English texts
// (the built-in columns never change, so neither do these).
struct EnglishMultipliers {
  unsigned char fixed[64];
  unsigned char primary[128];
  unsigned char tableFB[128];
  unsigned char tableFD[128];
};

const EnglishMultipliers& TheEnglishMultipliers() {
  constexpr int kEnglish = 0;
  static const EnglishMultipliers multipliers = [] {
    EnglishMultipliers m{};
    for (int row = 0; row < 64; ++row) {
      m.fixed[row] =
          static_cast<unsigned char>(MultiplierOfText(TableText(MBL7_FixUnits, row, kEnglish)));
    }
    for (int row = 0; row < 128; ++row) {
      m.primary[row] =
          static_cast<unsigned char>(MultiplierOfText(TableText(MBL7_VIFVar, row, kEnglish)));
      m.tableFB[row] =
          static_cast<unsigned char>(MultiplierOfText(TableText(MBL7_VIFVarFB, row, kEnglish)));
      m.tableFD[row] =
          static_cast<unsigned char>(MultiplierOfText(TableText(MBL7_VIFVarFD, row, kEnglish)));
    }
    return m;
  }();
  return multipliers;
}

}  // namespace

bool IsFixedDataStatus(int status) { return status == 0 || status == 2; }

void VIBInterpretInto(int status, const unsigned char* vib, int length, std::string* out) {
  std::string& text = *out;
  text.clear();
  if (vib == nullptr || length <= 0 || length > kMaxVibLength) return;
  const unsigned char vif = vib[0];
  if (IsFixedDataStatus(status)) {
    text += TableText(MBL7_FixUnits, vif & 0x3F);
    return;
  }
  if (IsPlainTextVif(vif)) {
    AppendPlainText(text, vib, length);
    return;
  }
  if (vif == kVifTableFB || vif == kVifTableFD) {
    if (length < 2) return;
    text += TableText(vif == kVifTableFB ? MBL7_VIFVarFB : MBL7_VIFVarFD, vib[1] & 0x7F);
    AppendVifes(text, vib, length);
    return;
  }
  if (vif == kVifManufacturer) {
    AppendManufacturerSpecific(text, vib, length);
    return;
  }
  text += TableText(MBL7_VIFVar, vif & 0x7F);
  AppendVifes(text, vib, length);
}

std::string_view UnitOfVIBText(std::string_view text) {
  const std::size_t open = text.find('[');
  if (open != std::string_view::npos && open + 1 < text.size()) text.remove_prefix(open + 1);
  const std::size_t close = text.find(']');
  if (close != std::string_view::npos) text = text.substr(0, close);
  return text;
}

namespace {

// A row of a unit table: the one whose text VIBInterpretInto starts with.
struct LeadingRow {
  const TextTable* table = nullptr;
  int row = 0;
};

// The row VIBInterpretInto starts with, when nothing after it can change the text inside its
// first "[...]": the VIFEs only append, none of them rewrites a metric unit. No table for a
// plain-text or manufacturer VIF, a non-metric VIFE and a block VIBInterpretInto shows as "".
LeadingRow LeadingUnitRow(int status, const unsigned char* vib, int length) {
  if (vib == nullptr || length <= 0 || length > kMaxVibLength) return {};
  const unsigned char vif = vib[0];
  if (IsFixedDataStatus(status)) return {&MBL7_FixUnits, vif & 0x3F};
  if (IsPlainTextVif(vif) || vif == kVifManufacturer) return {};
  LeadingRow lead;
  if (vif == kVifTableFB || vif == kVifTableFD) {
    if (length < 2) return {};
    lead = {vif == kVifTableFB ? &MBL7_VIFVarFB : &MBL7_VIFVarFD, vib[1] & 0x7F};
  } else {
    lead = {&MBL7_VIFVar, vif & 0x7F};
  }
  const VifeSpan vifes = TrueVifes(vib, length);
  for (int i = vifes.first; i < vifes.end; ++i) {
    if ((vib[i] & 0x7F) == kVifeNonMetric) return {};
  }
  return lead;
}

// Where the text inside the first whole "[...]" of a text stands; `whole` false when the text
// has no "[" with a "]" after it.
struct UnitSlice {
  bool whole = false;
  uint16_t from = 0;
  uint16_t count = 0;
};

UnitSlice SliceOfUnit(const char* text) {
  UnitSlice slice;
  const std::string_view view(text);
  const std::size_t open = view.find('[');
  if (open == std::string_view::npos) return slice;
  const std::size_t close = view.find(']', open + 1);
  if (close == std::string_view::npos || close > UINT16_MAX) return slice;
  slice.whole = true;
  slice.from = static_cast<uint16_t>(open + 1);
  slice.count = static_cast<uint16_t>(close - open - 1);
  return slice;
}

// The unit slices of every row of the four unit tables in every built-in language, found once
// (the built-in columns never change); the user column is looked at on each call.
class BuiltInUnitSlices {
 public:
  BuiltInUnitSlices() {
    for (int t = 0; t < kTables; ++t) {
      const TextTable& table = *Table(t);
      slices_[t].resize(static_cast<std::size_t>(table.rowCount) * kBuiltInLanguageCount);
      for (int row = 0; row < table.rowCount; ++row) {
        for (int language = 0; language < kBuiltInLanguageCount; ++language) {
          slices_[t][Index(row, language)] = SliceOfUnit(TableText(table, row, language));
        }
      }
    }
  }

  // The slice of (table, row) in a built-in language; nullptr for another table.
  const UnitSlice* Find(const TextTable* table, int row, int language) const {
    for (int t = 0; t < kTables; ++t) {
      if (Table(t) != table) continue;
      if (row < 0 || row >= table->rowCount) return nullptr;
      return &slices_[t][Index(row, language)];
    }
    return nullptr;
  }

 private:
  static constexpr int kTables = 4;
  static const TextTable* Table(int t) {
    static const TextTable* const kTable[kTables] = {&MBL7_FixUnits, &MBL7_VIFVar, &MBL7_VIFVarFB,
                                                     &MBL7_VIFVarFD};
    return kTable[t];
  }
  static std::size_t Index(int row, int language) {
    return static_cast<std::size_t>(row) * kBuiltInLanguageCount +
           static_cast<std::size_t>(language);
  }
  std::vector<UnitSlice> slices_[kTables];
};

const BuiltInUnitSlices& TheBuiltInUnitSlices() {
  static const BuiltInUnitSlices slices;
  return slices;
}

}  // namespace

bool VIBUnitSlice(int status, const unsigned char* vib, int length, std::string_view* unit) {
  const LeadingRow lead = LeadingUnitRow(status, vib, length);
  if (lead.table == nullptr) return false;
  // A whole "[...]" in the leading text is the first of the whole text as well.
  const int language = MBusLanguage.load(std::memory_order_relaxed);
  const char* text = TableText(*lead.table, lead.row, language);
  UnitSlice user_slice;
  const UnitSlice* slice = nullptr;
  if (language >= 0 && language < kBuiltInLanguageCount) {
    slice = TheBuiltInUnitSlices().Find(lead.table, lead.row, language);
  }
  if (slice == nullptr) {
    user_slice = SliceOfUnit(text);
    slice = &user_slice;
  }
  if (!slice->whole) return false;
  *unit = std::string_view(text + slice->from, slice->count);
  return true;
}

void VIBUnitInto(int status, const unsigned char* vib, int length, std::string* unit) {
  std::string_view slice;
  if (VIBUnitSlice(status, vib, length, &slice)) {
    unit->assign(slice);
    return;
  }
  VIBInterpretInto(status, vib, length, unit);
  const std::string_view cut = UnitOfVIBText(*unit);
  const std::size_t from = static_cast<std::size_t>(cut.data() - unit->data());
  const std::size_t count = cut.size();
  unit->erase(from + count);
  unit->erase(0, from);
}

std::string VIBInterpret(int status, const unsigned char* vib, int length) {
  std::string text;
  VIBInterpretInto(status, vib, length, &text);
  return text;
}

NormalisedUnit VIBInterpret2(int status, const unsigned char* vib, int length) {
  NormalisedUnit result;
  if (vib == nullptr || length <= 0 || length > kMaxVibLength) return result;
  const unsigned char vif = vib[0];
  if (IsFixedDataStatus(status)) {
    const int u = vif & 0x3F;
    SetClass(result, FixedUnitClass(u), MBL7_FixUnits, u);
    return result;
  }
  if (IsPlainTextVif(vif)) {
    result.text = PlainText(vib, length);
    return result;
  }
  if (vif == kVifTableFB || vif == kVifTableFD) {
    if (length < 2) return result;
    const int c = vib[1] & 0x7F;
    if (vif == kVifTableFB) {
      SetClass(result, TableFBClass(c), MBL7_VIFVarFB, c);
    } else {
      SetClass(result, TableFDClass(c), MBL7_VIFVarFD, c);
    }
    AppendVifes(result.text, vib, length);
    return result;
  }
  if (vif == kVifAny || vif == kVifManufacturer) {
    result.text = VIBInterpret(status, vib, length);
    return result;
  }
  const int c = vif & 0x7F;
  SetClass(result, PrimaryVifClass(c), MBL7_VIFVar, c);
  AppendVifes(result.text, vib, length);
  return result;
}

int VIBMultiplierCheck(unsigned char vif, unsigned char vife, int kind) {
  const EnglishMultipliers& multipliers = TheEnglishMultipliers();
  if (kind == 0 || kind == 2) return multipliers.fixed[vif & 0x3F];
  if (vif == kVifTableFB) {
    const int c = vife & 0x7F;
    // Codes below 32h carry their factor in the unit's prefix (except the three listed).
    if (c < 0x32 && c != 0x03 && c != 0x0E && c != 0x0F) return 1;
    return multipliers.tableFB[c];
  }
  if (vif == kVifTableFD) {
    const int c = vife & 0x7F;
    // Credit and debit scale by 10^(nn − 3): a fraction, never a multiplier to take out.
    if (c <= 0x07) return 1;
    return multipliers.tableFD[c];
  }
  const int c = vif & 0x7F;
  // 40h is "100 [µl/min]", which has no smaller unit to move to; above 7Ah no unit at all.
  if (c > 0x7A || c == 0x40) return 1;
  return multipliers.primary[c];
}

void VIBMetric2NonMetric(std::string& text) {
  struct Replacement {
    std::string_view metric;
    std::string_view nonMetric;
  };
  // Applied in this order, each to every occurrence.
  static constexpr Replacement kReplacements[] = {
      {"[mWh]", "[BTU]"},
      {"[Wh]", "[kBTU]"},
      {"[kWh]", "[MBTU]"},
      {"[ml]", "[mUSgal]"},
      {"[l]", "[USgal]"},
      {"[m3]", "[kUSgal]"},
      {"[µl/min]", "[µUSgal/min]"},
      {"[ml/min]", "[mUSgal/min]"},
      {"[l/min]", "[USgal/min]"},
      {"[m3/min]", "[kUSgal/min]"},
      {"[mW]", "[µBTU/s]"},
      {"[W]", "[mBTU/s]"},
      {"[kW]", "[BTU/s]"},
      {"[m°C]", "[m°F]"},
      {"[°C]", "[°F]"},
      {"[mK]", "[m°F]"},
      {"[K]", "[°F]"},
  };
  for (const Replacement& r : kReplacements) {
    size_t pos = 0;
    while ((pos = text.find(r.metric, pos)) != std::string::npos) {
      text.replace(pos, r.metric.size(), r.nonMetric);
      pos += r.nonMetric.size();
    }
  }
}

}  // namespace mbus
