/*
 * Builds the file names of 15-minute value files, either from a station, an input and an interval,
 * or from a meter number. RB_15pDateiName and RB_15pDateiNameEingang both pass a station above 0
 * to EingangsDatei, so they give one name for the same input. Negative stations go to
 * RB_15pDateiNameMeter, which builds a meter's own name for -1 and hands -2 to RB6_DateiName.
 * RB_15pDateiNameEingang reads its station from a Variant and takes the global DatenPath as its
 * base.
 */
#include "orvomaster/counterfiles/p15_names.h"

#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/foundation/state.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// The pattern pads with zeros: 3 with "0000" gives "0003". A wider number keeps all its digits, so
// 123 with "00" gives "123".
std::string Ziffern(int32_t zahl, const char* muster) {
  return vb::Format(static_cast<double>(zahl), muster);
}

std::string StationsOrdner(const std::string& basis, int32_t station) {
  return basis + "S" + Ziffern(station, "0000") + "\\";
}

// The one rule for a station input's file name.
std::string EingangsDatei(const std::string& basis, int32_t station, int32_t eingang,
                          int32_t intervall) {
  // An interval of 0 or below, or of 15, takes the 15-minute ending. Any other interval gets four
  // digits, so 60 gives "a0060.dat".
  const std::string ende = intervall > 0 && intervall != 15
                               ? "a" + Ziffern(intervall, "0000") + ".dat"
                               : std::string("a015p.dat");
  return StationsOrdner(basis, station) + "z" + Ziffern(eingang, "00") + ende;
}

}  // namespace

std::string RB_15pDateiNameMeter(const std::string& meterOrdner, int32_t zaehlerNr,
                                 int32_t erweiterung, int32_t station, int32_t tarif) {
  if (station == -1) {
    return meterOrdner + Ziffern(zaehlerNr, "00000000") +
           (erweiterung == 0 ? std::string(".15p") : "." + Ziffern(erweiterung, "000"));
  }
  if (station == -2) return RB6_DateiName(meterOrdner, zaehlerNr, tarif);
  return "";
}

std::string RB_15pDateiName(const std::string& basis, const std::string& meterOrdner,
                            int32_t station, int32_t eingang, int32_t intervall) {
  if (station < 0) {
    // The interval goes in both as the extension and as the tarif. For station -1 a nonzero
    // interval becomes a 3-digit extension (7 gives ".007"); for -2 it picks the RB6 tarif. The
    // input number serves as the meter number.
    return RB_15pDateiNameMeter(meterOrdner, eingang, intervall, station, intervall);
  }
  if (station == 0) return "";
  return EingangsDatei(basis, station, eingang, intervall);
}

std::string RB_15pDateiNameEingang(const std::string& ordner, const platform::vb::Variant& station,
                                   int32_t eingang, int32_t intervall) {
  int32_t nummer = 0;
  // The text is upper-cased first, so "virtuell" and "s2519" match. A text starting with "S" reads
  // only the four characters after it as the number; any other text is read whole by vb::Val.
  if (station.IsString()) {
    const std::string text = vb::UCase(vb::CStr(station));
    if (text == "VIRTUELL" || text == "VBZ") {
      return RB_15pDateiNameMeter(ordner, eingang, intervall, -1, 0);
    }
    nummer = static_cast<int32_t>(vb::Val(text.rfind('S', 0) == 0 ? text.substr(1, 4) : text));
  } else {
    nummer = static_cast<int32_t>(vb::Val(vb::CStr(station)));
  }
  // A station of -1, given as a number or as text, means a meter's file, with the interval as its
  // extension.
  if (nummer == -1) return RB_15pDateiNameMeter(ordner, eingang, intervall, -1, 0);
  // Input -1 names the station's log file, whatever the interval.
  if (eingang == -1) {
    return StationsOrdner(DatenPath, nummer) + "S" + Ziffern(nummer, "0000") + "log.txt";
  }
  return EingangsDatei(DatenPath, nummer, eingang, intervall);
}

}  // namespace orvo
