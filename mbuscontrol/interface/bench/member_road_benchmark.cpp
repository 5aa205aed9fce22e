// Benchmark of the road a container takes to read telegrams: the four-channel control created by
// ProgID through the automation layer, then per telegram `APPInterpretTelegramHex` with the
// frame as hexadecimal text, `APPDataRecordNumber`, and for every record its value
// (`APPValueDec`), unit (`APPVIBUnitAsc`) and function (`APPFunctionField`), each called by
// member name. Beside it, in the same run, the bare engine decode of the same frames (classify
// and decode, no member). Prints telegrams per second of both and their ratio.
//
//   mbus_member_road_benchmark [--rounds N] [--seconds S] [--only road|engine] [--dump] [library]
//
// --only runs one of the two (for a profiler); the other's figure is then 0.
// --dump prints, instead of timing, every record getter's result for every frame in every
// language (for comparing two builds byte for byte). The library defaults to the build's own
// libmbuskuvx4.so; it is registered in a registry file of its own in a temporary folder.
#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "mbuscontrol/engine/options.h"
#include "mbuscontrol/engine/tools/frame_decode.h"
#include "platform/automation/automation_abi.h"
#include "platform/automation/create_object.h"
#include "platform/automation/registry_file.h"
#include "platform/vb/convert.h"
#include "platform/vb/variant.h"

namespace {

using platform::automation::Object;
using platform::vb::Variant;
using Clock = std::chrono::steady_clock;

// One test frame: its hexadecimal text as a container holds and passes it, and its bytes.
struct Frame {
  std::string name;
  std::string hex;
  Variant text;
  std::vector<unsigned char> bytes;
};

std::vector<Frame> LoadFrames(const std::filesystem::path& folder) {
  std::vector<Frame> frames;
  if (!std::filesystem::is_directory(folder)) return frames;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".hex") continue;
    std::ifstream file(entry.path(), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    Frame frame;
    frame.name = entry.path().filename().string();
    for (char c : text.str()) {
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') frame.hex.push_back(c);
    }
    auto bytes = mbus::ParseHexFrame(frame.hex);
    if (!bytes) continue;
    frame.bytes = std::move(*bytes);
    frame.text = Variant(frame.hex);
    frames.push_back(std::move(frame));
  }
  std::sort(frames.begin(), frames.end(),
            [](const Frame& a, const Frame& b) { return a.name < b.name; });
  return frames;
}

// Registers the library in a registry file in a fresh temporary folder (named by the registry
// setting from now on). False when the library cannot be loaded or registered.
bool RegisterLibrary(const std::string& library, std::string* folder) {
  char pattern[] = "/tmp/mbus-road-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return false;
  *folder = pattern;
  const std::string registry = *folder + "/automation.ini";
  ::setenv(platform::automation::kRegistrySetting, registry.c_str(), 1);
  void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::fprintf(stderr, "%s\n", ::dlerror());
    return false;
  }
  auto reg = reinterpret_cast<OrvoDllRegisterServer>(::dlsym(handle, "DllRegisterServer"));
  return reg != nullptr && reg() == ORVO_S_OK;
}

// The member road over all frames once; returns the number of telegrams read.
int64_t MemberRoad(Object& control, const std::vector<Frame>& frames, int64_t* sink) {
  for (const Frame& frame : frames) {
    control.Call("APPInterpretTelegramHex", {frame.text});
    const int32_t records = control.Get("APPDataRecordNumber").LongValue();
    for (int32_t k = 1; k <= records; ++k) {
      const Variant number = Variant::Long(k);
      *sink += static_cast<int64_t>(control.Get("APPValueDec", {number}).StringValue().size());
      *sink += static_cast<int64_t>(control.Get("APPVIBUnitAsc", {number}).StringValue().size());
      *sink += control.Get("APPFunctionField", {number}).LongValue();
    }
  }
  return static_cast<int64_t>(frames.size());
}

// The bare engine decode of all frames once; returns the number of telegrams decoded.
int64_t EngineDecode(mbus::MBLayer7* layer, const std::vector<Frame>& frames, int64_t* sink) {
  for (const Frame& frame : frames) {
    mbus::MBTelegram answer;
    mbus::ClassifyAndDecode(frame.bytes, layer, &answer);
    *sink += answer.recordCount;
  }
  return static_cast<int64_t>(frames.size());
}

// Runs `pass` repeatedly for about `seconds`; telegrams per second.
template <typename Pass>
double Rate(double seconds, Pass pass) {
  int64_t telegrams = 0;
  const Clock::time_point start = Clock::now();
  const Clock::time_point end =
      start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  Clock::time_point now = start;
  do {
    telegrams += pass();
    now = Clock::now();
  } while (now < end);
  return static_cast<double>(telegrams) / std::chrono::duration<double>(now - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Every record getter of every frame, in every language, one line each.
void Dump(Object& control, const std::vector<Frame>& frames) {
  static const char* const kTexts[] = {
      "APPValueDec",     "APPValueHex",     "APPValueDec4",       "APPValueHex4", "APPVIBAsc",
      "APPVIBAsc4",      "APPVIBUnitAsc",   "APPVIBUnitAsc4",     "APPValueDat",  "APPValueDT",
      "APPStorageNoAsc", "APPDataFieldAsc", "APPFunctionFieldAsc"};
  static const char* const kNumbers[] = {"APPFunctionField", "APPDataField", "APPStorageNo",
                                         "APPTariffNo", "APPUnitNo"};
  static const char* const kHeader[] = {"APPReceiveTest",
                                        "APPDeviceID",
                                        "APPManufacturerID",
                                        "APPManufacturerIDAsc",
                                        "APPMedium",
                                        "APPMediumAsc",
                                        "APPGenerationNo",
                                        "APPTransmissionCount",
                                        "APPTelegramStatus",
                                        "APPSignature",
                                        "APPDataRecordNumber",
                                        "APPRetrieveCookedDataDec",
                                        "APPRetrieveCookedDataHex",
                                        "APPRetrieveCookedDataDec2",
                                        "APPRetrieveCookedDataHex2",
                                        "APPRetrieveCookedDataDec3",
                                        "APPRetrieveCookedDataHex3",
                                        "APPRetrieveCookedDataDec4",
                                        "APPRetrieveCookedDataHex4"};
  for (int32_t language = 0; language <= 8; ++language) {
    control.Put("LNGLanguage", Variant::Long(language));
    for (const Frame& frame : frames) {
      control.Call("APPInterpretTelegramHex", {Variant(frame.hex)});
      std::printf("== %d %s\n", language, frame.name.c_str());
      for (const char* name : kHeader) {
        const Variant v = control.Get(name);
        std::printf("%s=%s\n", name, platform::vb::CStr(v).c_str());
      }
      const int32_t records = control.Get("APPDataRecordNumber").LongValue();
      for (int32_t k = 1; k <= records; ++k) {
        const Variant number = Variant::Long(k);
        for (const char* name : kTexts) {
          std::printf("%d %s=[%s]\n", k, name, control.Get(name, {number}).StringValue().c_str());
        }
        for (const char* name : kNumbers) {
          std::printf("%d %s=%d\n", k, name, control.Get(name, {number}).LongValue());
        }
        std::printf("%d APPVIB=", k);
        for (int32_t b = 1; b <= 12; ++b) {
          std::printf("%d ", control.Get("APPVIB", {number, Variant::Long(b)}).LongValue());
        }
        std::printf("\n");
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 5;
  double seconds = 1.0;
  bool dump = false;
  std::string only;
  std::string library = MBUSKUVX4_PATH;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--rounds" && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--seconds" && i + 1 < argc) {
      seconds = std::max(0.01, std::atof(argv[++i]));
    } else if (arg == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (arg == "--dump") {
      dump = true;
    } else {
      library = arg;
    }
  }
  const std::vector<Frame> frames = LoadFrames(std::filesystem::path(MBUS_TESTDATA_DIR) / "frames");
  if (frames.empty()) {
    std::fprintf(stderr, "mbus_member_road_benchmark: no test frames\n");
    return 1;
  }
  std::string folder;
  if (!RegisterLibrary(library, &folder)) {
    std::fprintf(stderr, "mbus_member_road_benchmark: %s not registered\n", library.c_str());
    return 1;
  }

  {
    Object control = platform::automation::CreateObject("MBusKuvX4.MBusKuvX4.1");
    if (dump) {
      Dump(control, frames);
    } else {
      mbus::ResetMBusOptions();
      auto layer = std::make_unique<mbus::MBLayer7>();
      int64_t sink = 0;
      std::vector<double> road;
      std::vector<double> engine;
      for (int r = 0; r < rounds; ++r) {
        road.push_back(only == "engine" ? 0.0 : Rate(seconds, [&] {
          return MemberRoad(control, frames, &sink);
        }));
        engine.push_back(only == "road" ? 0.0 : Rate(seconds, [&] {
          return EngineDecode(layer.get(), frames, &sink);
        }));
      }
      const double road_rate = Median(road);
      const double engine_rate = Median(engine);
      std::printf("%zu test frames, %d rounds of %.2f s, medians (sink %lld)\n", frames.size(),
                  rounds, seconds, static_cast<long long>(sink));
      std::printf("member road:  %.0f telegrams/s\n", road_rate);
      std::printf("engine alone: %.0f telegrams/s\n", engine_rate);
      std::printf("member road over engine alone: %.3f\n", road_rate / engine_rate);
    }
  }
  std::filesystem::remove_all(folder);
  return 0;
}
