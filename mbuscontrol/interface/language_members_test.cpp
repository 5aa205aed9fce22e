// The language-table members: reading cells by language and row, and the container's own
// texts in language 8, cut to each table's characters and used by the decoding once selected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mbuscontrol/engine/language_texts.h"
#include "mbuscontrol/engine/testing/real_frames.h"
#include "mbuscontrol/interface/testing/control_session.h"
#include "mbuscontrol/interface/text_helpers.h"

namespace mbus {
namespace {

using platform::vb::Variant;

class LanguageMembersTest : public ::testing::Test {
 protected:
  void TearDown() override { MBusLanguage = 0; }
  std::string Get(const char* member, std::vector<Variant> args) {
    return args.size() == 1 ? control_.Get(member, {args[0]}).StringValue()
                            : control_.Get(member, {args[0], args[1]}).StringValue();
  }
  platform::automation::Object control_ = testing::NewControl();
};

TEST_F(LanguageMembersTest, GetsReadACellOrNothing) {
  struct Case {
    const char* member;
    std::vector<Variant> args;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"LNGMediumVar", {1, 7}, "Wasser"},    {"LNGMediumVar", {0, 7}, "Water"},
      {"LNGMediumVar", {9, 7}, ""},          {"LNGMediumVar", {-1, 7}, ""},
      {"LNGMediumVar", {1, 32}, ""},         {"LNGMediumVar", {1, -1}, ""},
      {"LNGVIF", {1, 0x13}, "Volumen [l]"},  {"LNGVIFEActions", {0, 32}, ""},
      {"LNGLayer1ErrorMessage", {0, 8}, ""}, {"LNGLayer7ErrorMessage", {0, 10}, ""},
      {"LNGStatusFixed", {0, 8}, ""},        {"LNGUnitFixed", {0, 64}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Get(c.member, c.args), c.text)
        << c.member << " " << c.args[0].LongValue() << " " << c.args[1].LongValue();
  }
  // The port-open message has no row index: the language alone picks the French text.
  const std::string french = Get("LNGUARTErrorMessage", {2});
  EXPECT_EQ(french, TableText(PortOpenMessage, 0, 2));
  EXPECT_NE(french, Get("LNGUARTErrorMessage", {0}));
  EXPECT_EQ(Get("LNGUARTErrorMessage", {9}), "");
}

TEST_F(LanguageMembersTest, PutsWriteLanguageEightCutToTheTable) {
  const std::string forty_four(44, 'd');
  struct Case {
    const char* member;
    int32_t row;
    std::string value;
    std::string stored;
  };
  const std::vector<Case> cases = {
      {"LNGUnitFixed", 5, "abcdefghijklmnopqrst", "abcdefghijklmn"},
      {"LNGVIFFD", 3, forty_four, forty_four.substr(0, 39)},
      {"LNGLayer7ErrorMessage", 0, std::string(24, 'e'), std::string(19, 'e')},
      {"LNGStatusFixed", 2, "Fehler", "Fehler"},
      {"LNGMediumFix", 3, "Heat meter  x", "Heat_meter__x"},
      {"LNGVIFE", 4, "Grad °C über", "Grad °C über"},  // characters, not bytes, are counted
  };
  for (const Case& c : cases) {
    control_.Put(c.member, c.value, {8, c.row});
    EXPECT_EQ(Get(c.member, {8, c.row}), c.stored) << c.member;
  }
  control_.Put("LNGUARTErrorMessage", "Port nicht frei", {8});
  EXPECT_EQ(Get("LNGUARTErrorMessage", {8}), "Port nicht frei");

  // Only language 8 is written, and only inside the table.
  const std::string english = Get("LNGVIF", {0, 3});
  control_.Put("LNGVIF", "changed", {0, 3});
  control_.Put("LNGVIF", "changed", {7, 3});
  EXPECT_EQ(Get("LNGVIF", {0, 3}), english);
  EXPECT_NE(Get("LNGVIF", {7, 3}), "changed");
  control_.Put("LNGVIF", "changed", {8, 128});
  EXPECT_EQ(Get("LNGVIF", {8, 128}), "");
}

// The user's medium name shows as the medium of a decoded water meter once language 8 is on.
TEST_F(LanguageMembersTest, UserMediumNameShowsInADecodedAnswer) {
  control_.Put("LNGMediumVar", "Cold Water", {8, 7});
  EXPECT_EQ(Get("LNGMediumVar", {8, 7}), "Cold_Water");
  control_.Put("LNGLanguage", 8);
  for (const auto& [name, bytes] : testing::RealFrames()) {
    if (name != "els_falcon.hex") continue;
    control_.Call("APPInterpretTelegramHex", {BytesToHexAsc(bytes.data(), bytes.size())});
  }
  ASSERT_EQ(control_.Get("APPMedium").LongValue(), 7);
  EXPECT_EQ(control_.Get("APPMediumAsc").StringValue(), "Cold_Water");
}

}  // namespace
}  // namespace mbus
