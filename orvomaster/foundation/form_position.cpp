#include "orvomaster/foundation/form_position.h"

#include <exception>
#include <functional>
#include <string>

#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/ini_paths.h"
#include "platform/ini/ini_file.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

constexpr std::string_view kIniFile = ".\\Orvo.INI";
constexpr int kFixedSingle = 1;
constexpr int kFixedDialog = 3;
constexpr int kNormal = 0;

std::string SectionOrDefault(std::string_view section) {
  return section.empty() ? std::string("Allgemein") : std::string(section);
}

// Runs one step; a value the window refuses, or any other failure, skips just this step.
void Step(const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}

// A position as the INI file holds it: the text of a single-precision number.
std::string Twips(double value) { return vb::CStr(vb::Variant(static_cast<float>(value))); }

std::string FullText(const FormWindow& form) {
  return Twips(form.Top()) + ";" + Twips(form.Left()) + ";" + Twips(form.Width()) + ";" +
         Twips(form.Height()) + ";" + std::to_string(form.WindowState()) + ";";
}

void Write(const std::string& section, std::string_view key, const std::string& value) {
  platform::ini::WritePrivateProfileString(section, key, value, kIniFile);
}

}  // namespace

void FormPositionSpeichern(std::string_view key, FormWindow& form, std::string_view section) {
  const std::string s = SectionOrDefault(section);
  Step([&] {
    if (form.Top() < 0) form.SetTop(0);
  });
  Step([&] { Write(s, key, FullText(form)); });
  int border_style = 0;
  Step([&] { border_style = form.BorderStyle(); });
  if (border_style != kFixedSingle) {
    Step([&] { Write(s, key, std::to_string(form.WindowState())); });
    Step([&] {
      if (form.WindowState() == kNormal) Write(s, key, FullText(form));
    });
  } else {
    Step([&] {
      Write(s, key,
            Twips(form.Top()) + ";" + Twips(form.Left()) + ";;;" +
                std::to_string(form.WindowState()) + ";");
    });
  }
}

void FormPositionLaden(std::string_view key, FormWindow& form, std::string_view section) {
  std::string v;
  Step([&] { v = GetIniWert(SectionOrDefault(section), key, kIniFile); });
  if (!v.empty()) {
    // Fields are read as their leading number; a missing or empty field is 0.
    auto field = [&v](int16_t i) { return vb::Val(TextFieldGet(v, i, ";")); };
    Step([&] {
      int32_t t = vb::CLng(field(0));
      if (t < 0) t = 0;
      form.SetTop(t);
    });
    Step([&] {
      const int32_t t = vb::CLng(field(1));
      if (t > 0) form.SetLeft(t);
    });
    Step([&] {
      if (field(2) != 0 && form.BorderStyle() != kFixedDialog) form.SetWidth(field(2));
    });
    Step([&] {
      if (field(3) != 0 && form.BorderStyle() != kFixedDialog) form.SetHeight(field(3));
    });
    Step([&] { form.SetWindowState(vb::CInt(field(4))); });
  }
  // A form too small to use opens at 70 % of the screen, where it stands.
  Step([&] {
    if (form.WindowState() == kNormal && form.Height() < 1000) {
      form.SetHeight(form.ScreenHeight() * 0.7);
      form.SetWidth(form.ScreenWidth() * 0.7);
      form.SetWindowState(kNormal);
    }
  });
}

}  // namespace orvo
