// The road by which containers drive the control: both server libraries registered in a
// registry file of their own with mbus-regsvr, created by ProgID through the automation layer
// and called by member name. This test links the platform only.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/automation/create_object.h"
#include "platform/automation/registry_file.h"
#include "platform/automation/testing/scoped_registry.h"
#include "platform/vb/error_testing.h"

extern char** environ;

namespace {

using platform::automation::CreateObject;
using platform::automation::Object;
using platform::vb::Variant;

// Runs mbus-regsvr with the arguments; its exit status.
int RegSvr(std::vector<std::string> args) {
  args.insert(args.begin(), MBUS_REGSVR_PATH);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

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

class AutomationRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RegSvr({MBUSKUVX_PATH}), 0);
    ASSERT_EQ(RegSvr({MBUSKUVX4_PATH}), 0);
  }
  platform::automation::testing::ScopedRegistry registry_;
};

// OrvoMaster's sequence for each stored telegram: German texts, the telegram as hexadecimal
// text, the receive code, the identification and per record its VIB text, value and unit.
TEST_F(AutomationRoadTest, OrvoMastersCallSequenceOnEveryFrame) {
  Object control = CreateObject("MBusKuvX4.MBusKuvX4.1");
  control.Put("lngLanguage", 1);
  int frames = 0;
  bool german = false;
  for (const auto& entry : std::filesystem::directory_iterator(MBUS_TESTDATA_DIR "/frames")) {
    if (entry.path().extension() != ".hex") continue;
    const std::string name = entry.path().filename().string();
    std::string hex = ReadFile(entry.path());
    hex.erase(std::remove_if(hex.begin(), hex.end(), ::isspace), hex.end());
    const std::string xml = ReadFile(std::filesystem::path(entry.path()).replace_extension(".xml"));

    control.Call("APPInterpretTelegramHex", {hex});
    ASSERT_EQ(control.Get("APPReceiveTest").LongValue(), 3) << name;
    // Ident 0500023Eh is no BCD number: its nibble E counts 14 (the decode drops it).
    const long id = name == "electricity-meter-1.hex" ? 5000244 : std::stol(Element(xml, "Id"));
    EXPECT_EQ(control.Get("appdeviceiddec").LongValue(), id) << name;
    const int32_t records = control.Get("APPDataRecordNumber").LongValue();
    // Idle fillers (DIF 2Fh) are records here; the published decodes leave them out. A
    // record without VIB and value is one, unless it is the last and the frame's last data
    // byte is no 2Fh (then it is an empty manufacturer-specific tail, DIF 0Fh).
    const std::string last_data_byte = hex.substr(hex.size() - 6, 2);
    const bool ends_with_filler = last_data_byte == "2F" || last_data_byte == "2f";
    int fillers = 0;
    for (int16_t k = 1; k <= records; ++k) {
      if (control.Get("APPVIB", {k, 1}).LongValue() == -1 &&
          control.Get("APPValueDec", {Variant::Integer(k)}).StringValue().empty() &&
          (k < records || ends_with_filler)) {
        ++fillers;
      }
      const std::string vib = control.Get("APPVIBAsc", {Variant::Integer(k)}).StringValue();
      const std::string unit = control.Get("APPVIBUnitAsc", {Variant::Long(k)}).StringValue();
      if (vib.find("Energie") != std::string::npos) german = true;
      if (vib.find('[') != std::string::npos) {
        EXPECT_NE(vib.find("[" + unit + "]"), std::string::npos) << name << " " << k;
      }
    }
    EXPECT_EQ(records - fillers, Count(xml, "<DataRecord")) << name;
    ++frames;
  }
  EXPECT_EQ(frames, 50);
  EXPECT_TRUE(german);
}

TEST_F(AutomationRoadTest, UnknownMembersAndProgIdsRaise) {
  Object control = CreateObject("MBusKuvX4.MBusKuvX4.1");
  EXPECT_EQ(platform::vb::ErrorOf([&] { control.Get("APPNoSuchMember"); }), 438);
  EXPECT_EQ(platform::vb::ErrorOf([&] { control.Get("APPValueDec"); }), 450);
  EXPECT_EQ(platform::vb::ErrorOf([&] { control.Get("APPValueDec", {"eins"}); }), 13);
  EXPECT_EQ(platform::vb::ErrorOf([] { CreateObject("MBusKuvX9.MBusKuvX9.1"); }), 429);
}

TEST_F(AutomationRoadTest, BothBuildsLiveSideBySideWithTheirOwnState) {
  Object four = CreateObject("MBusKuvX4.MBusKuvX4.1");
  Object multi = CreateObject("MBusKuvX.MBusKuvX");  // version-independent ProgID
  four.Put("APPChannel", 4);
  EXPECT_EQ(four.Get("APPChannel").LongValue(), 0);
  four.Put("APPChannel", 3);
  EXPECT_EQ(four.Get("APPChannel").LongValue(), 3);
  multi.Put("APPChannel", 129);
  EXPECT_EQ(multi.Get("APPChannel").LongValue(), 129);
  EXPECT_EQ(four.Get("APPVersion").LongValue(), 130);
  EXPECT_EQ(multi.Get("APPVersion").LongValue(), 130);

  Object another = CreateObject("MBusKuvX4.MBusKuvX4.1");
  EXPECT_EQ(four.Get("APPChannel").LongValue(), 0);
  EXPECT_EQ(multi.Get("APPChannel").LongValue(), 129);
}

TEST_F(AutomationRoadTest, CanUnloadOnlyWithoutLiveObjects) {
  std::optional<Object> control = CreateObject("MBusKuvX4.MBusKuvX4.1");
  void* library = dlopen(MBUSKUVX4_PATH, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(library, nullptr);
  auto can_unload = reinterpret_cast<OrvoDllCanUnloadNow>(dlsym(library, "DllCanUnloadNow"));
  ASSERT_NE(can_unload, nullptr);
  EXPECT_EQ(can_unload(), ORVO_S_FALSE);
  control.reset();
  EXPECT_EQ(can_unload(), ORVO_S_OK);
  EXPECT_EQ(dlsym(library, "ResetForClassObject"), nullptr);  // nothing else is exported
  dlclose(library);
}

TEST_F(AutomationRoadTest, UnregisteringLeavesTheOtherBuildAndTheClsidRoot) {
  const std::vector<std::string> keys = platform::automation::RegistryKeys();
  EXPECT_NE(std::find(keys.begin(), keys.end(), "MBusKuvX.MBusKuvX.1"), keys.end());
  EXPECT_EQ(platform::automation::ReadRegistryValue(
                "CLSID\\{56E8D90F-A374-11D2-B7C2-F01457C100CE}\\InprocServer32", "@"),
            std::filesystem::canonical(MBUSKUVX4_PATH).string());
  ASSERT_EQ(RegSvr({"-u", MBUSKUVX_PATH}), 0);
  EXPECT_EQ(platform::vb::ErrorOf([] { CreateObject("MBusKuvX.MBusKuvX.1"); }), 429);
  EXPECT_NO_THROW(CreateObject("MBusKuvX4.MBusKuvX4.1"));
  ASSERT_EQ(RegSvr({"-u", MBUSKUVX4_PATH}), 0);
  EXPECT_EQ(platform::automation::RegistryKeys(), std::vector<std::string>({"CLSID"}));
  EXPECT_NE(RegSvr({"/nonexistent/libx.so"}), 0);
}

}  // namespace
