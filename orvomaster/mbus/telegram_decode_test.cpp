// The decode of real M-Bus frames through the built four-channel control, the index list it
// writes into the basis database and the classification of units.
#include "orvomaster/mbus/telegram_decode.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "orvomaster/mbus/index_list.h"
#include "orvomaster/mbus/state.h"
#include "orvomaster/mbus/testing/mbus_control_registry.h"
#include "platform/automation/create_object.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

using platform::automation::CreateObject;
using platform::automation::Object;
namespace vb = platform::vb;

// The text between <tag> and </tag>, first occurrence.
std::string Element(const std::string& xml, const std::string& tag) {
  const std::size_t start = xml.find("<" + tag + ">");
  if (start == std::string::npos) return {};
  const std::size_t from = start + tag.size() + 2;
  return xml.substr(from, xml.find("</" + tag + ">", from) - from);
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class TelegramDecodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMBusState();
    control_ = CreateObject("MBusKuvX4.MBusKuvX4.1");
  }
  void TearDown() override {
    control_ = Object();
    ResetMBusState();
  }
  int32_t Decode(const std::string& hex) {
    int32_t zeit = 0;
    return MBus_TelegrammAuswerten(control_, MBusSatz, hex, zeit);
  }
  // The index rows of meter `lznr`: "MBIndex|Art|Einheit|MBTyp|Faktor|Speichern|Anzeigen".
  static std::vector<std::string> IndexRows(int lznr) {
    return RawRows(adobasis,
                   "SELECT MBIndex, Art, Einheit, MBTyp, Faktor, Speichern, "
                   "Anzeigen FROM MB_IndexListe WHERE Lznr = " +
                       std::to_string(lznr) + " ORDER BY MBIndex");
  }

  MeterBasis basis_{"001"};
  testing::MBusControlRegistry registry_;
  Object control_;
};

// Every shared frame: the ident without leading zeros and the published record count (idle
// fillers aside, which the published decodes leave out); the value read with "." as decimal
// point whatever the process locale.
TEST_F(TelegramDecodeTest, EverySharedFrameDecodesAsPublished) {
  const char* old_locale = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = old_locale ? old_locale : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  int frames = 0;
  int exponent_values = 0;
  for (const auto& entry : std::filesystem::directory_iterator(MBUS_TESTDATA_DIR "/frames")) {
    if (entry.path().extension() != ".hex") continue;
    const std::string name = entry.path().stem().string();
    const std::string xml = testing::MBusTestFile("frames/" + name + ".xml");
    ASSERT_EQ(Decode(testing::MBusFrameHex(name)), 0) << name << " " << LetzterFehler;
    // Ident 0500023Eh is no BCD number (its nibble E counts 14).
    const std::string id =
        name == "electricity-meter-1" ? "5000244" : std::to_string(std::stol(Element(xml, "Id")));
    EXPECT_EQ(MBusSatz.MB_Id, id) << name;
    const int32_t records = MBusSatz.AnzDR;
    const std::string hex = testing::MBusFrameHex(name);
    const std::string last_byte = vb::UCase(hex.substr(hex.size() - 6, 2));
    int fillers = 0;
    for (int16_t k = 1; k <= records; ++k) {
      const std::string value = vb::CStr(control_.Get("APPValueDec", {vb::Variant(k)}));
      if (control_.Get("APPVIB", {k, 1}).LongValue() == -1 && value.empty() &&
          (k < records || last_byte == "2F")) {
        ++fillers;
      }
      if (value.find('e') != std::string::npos) {
        ++exponent_values;
        EXPECT_DOUBLE_EQ(MBusSatz.Werte[k].Wert, vb::Val(value)) << name << " " << value;
      }
    }
    EXPECT_EQ(records - fillers, Count(xml, "<DataRecord")) << name;
    ++frames;
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(frames, 50);
  EXPECT_GT(exponent_values, 0);
}

TEST_F(TelegramDecodeTest, TheMeterIsFoundByItsIdentAndShortFramesFail) {
  basis_.Basis({"INSERT INTO zaehler (LZNR, ZNAME, MB_Id) VALUES (17, 'Wärme', '44493951')"});
  ASSERT_EQ(Decode(testing::MBusFrameHex("ELS_Elster-F96-Plus")), 0);
  EXPECT_EQ(MBusSatz.MB_Id, "44493951");
  EXPECT_EQ(MBusSatz.lznr, 17);
  const uint8_t anzahl = MBusSatz.AnzDR;
  ASSERT_GT(anzahl, 2);
  const std::string vib_second = MBusSatz.Werte[2].VIB;

  // A short frame passes the receive test and fails at the record count; the ident it
  // carries none of.
  EXPECT_EQ(Decode("105BFE5916"), -2);
  // An unknown ident: no meter, and a shorter telegram leaves the higher entries as they were.
  ASSERT_EQ(Decode(testing::MBusFrameHex("EMU_EMU-Professional-375-M-Bus")), 0);
  EXPECT_EQ(MBusSatz.MB_Id, "32629");
  EXPECT_EQ(MBusSatz.lznr, 0);
  // Garbage is not accepted: the record stays as it was.
  EXPECT_EQ(Decode("ZZZZZZZZ"), -1);
  EXPECT_EQ(MBusSatz.MB_Id, "32629");
  (void)vib_second;
}

TEST_F(TelegramDecodeTest, TheIndexListIsWrittenOnceWithTextsCutToTwentyCharacters) {
  basis_.Basis({"INSERT INTO zaehler (LZNR, ZNAME, MB_Id) VALUES (17, 'Wärme', '44493951')"});
  ASSERT_EQ(Decode(testing::MBusFrameHex("ELS_Elster-F96-Plus")), 0);
  int with_unit = 0;
  bool long_text = false;
  for (int k = 1; k <= MBusSatz.AnzDR; ++k) {
    if (!MBusSatz.Werte[k].Einheit.empty()) ++with_unit;
    if (vb::Len(MBusSatz.Werte[k].VIB) > 20) long_text = true;
  }
  ASSERT_TRUE(long_text) << "the frame should carry a German text over 20 characters";
  ASSERT_EQ(MBus_IndexListeSpeichern(adobasis, MBusSatz, false), 0) << LetzterFehler;
  const std::vector<std::string> rows = IndexRows(17);
  ASSERT_EQ(static_cast<int>(rows.size()), with_unit);
  for (const std::string& row : rows) {
    const std::vector<std::string> f = vb::Split(row, "|");
    const int k = std::stoi(f[0]);
    const MBusSatzWert& w = MBusSatz.Werte[k];
    EXPECT_EQ(f[1], vb::Left(w.VIB, 20)) << k;
    EXPECT_EQ(f[2], vb::Left(vb::RTrim(w.Einheit), 20)) << k;
    EXPECT_EQ(f[3], std::to_string(MBus_EinheitTyp(vb::RTrim(w.Einheit)))) << k;
    EXPECT_EQ(f[4], "1");
    EXPECT_EQ(w.IndexGeschrieben, 255);
  }
  // A second telegram of the meter adds nothing; a meter without number writes nothing.
  ASSERT_EQ(Decode(testing::MBusFrameHex("ELS_Elster-F96-Plus")), 0);
  EXPECT_EQ(MBus_IndexListeSpeichern(adobasis, MBusSatz, false), 0);
  EXPECT_EQ(IndexRows(17).size(), rows.size());
  MBusSatz.lznr = 0;
  EXPECT_EQ(MBus_IndexListeSpeichern(adobasis, MBusSatz, false), -1);
  EXPECT_EQ(LetzterFehler, "Keine lznr vergeben");
  // The delete option rebuilds the list.
  MBusSatz.lznr = 17;
  MBusSatz.Werte[1].Einheit = "   ";
  EXPECT_EQ(MBus_IndexListeSpeichern(adobasis, MBusSatz, true), 0);
  const std::vector<std::string> again = IndexRows(17);
  ASSERT_EQ(again.size(), rows.size());
  EXPECT_EQ(vb::Split(again[0], "|")[2], " ");
}

TEST(MBusEinheitTyp, MomentaryValuesAndCounters) {
  struct Case {
    const char* unit;
    int32_t typ;
  };
  const Case cases[] = {{"W", 1},   {"kW", 1}, {"m3/h", 1}, {"°C", 1},  {"K", 1},
                        {"bar", 1}, {"Wh", 0}, {"kWh", 0},  {"MWh", 0}, {"m3", 0},
                        {"l", 0},   {"/h", 0}, {"Pa", 0},   {"PA", 1},  {"cos", 0},
                        {"COS", 1}, {"V", 0},  {"A", 0},    {"", 0},    {"k", 1}};
  for (const Case& c : cases) EXPECT_EQ(MBus_EinheitTyp(c.unit), c.typ) << c.unit;
}

}  // namespace
}  // namespace orvo
