/*
 * Names, creates and reads or writes the header of RB6 counter files. The public functions resolve
 * the stored path and take the DateiSperre lock, then call helpers in rb6 that expect the lock to
 * be held. Both creators go through Erzeugen, which builds the file through ReplacingFile and
 * commits it. Header access deletes an empty file as missing, and a header that fails the check
 * makes HeaderLesen move the file aside. Failures set LetzterFehler and return a code that names
 * the step that failed.
 */
#include "orvomaster/counterfiles/rb6_file.h"

#include <cerrno>
#include <filesystem>

#include "orvomaster/counterfiles/file_lock.h"
#include "orvomaster/counterfiles/file_seam.h"
#include "orvomaster/counterfiles/rb6_file_unlocked.h"
#include "orvomaster/counterfiles/record_file.h"
#include "orvomaster/counterfiles/replacing_file.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/file_errors.h"
#include "platform/fs/path_map.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/variant.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// "Z" and the Mandant as a number: "001" gives "Z1", an empty Mandant "Z0".
std::string MandantOrdner() { return "Z" + vb::CStr(vb::Variant(vb::Val(MandantNr))); }

// Opens `nativ` when it exists: false for a missing file, raises for other failures.
bool OeffneFallsVorhanden(RecordFile& datei, const std::string& nativ, bool schreiben) {
  try {
    datei.Open(nativ, schreiben);
    return true;
  } catch (const vb::VbError& e) {
    // 53: no such file; 76: its folder is missing too.
    if (e.Number() == 53 || e.Number() == 76) return false;
    throw;
  }
}

// A name beside `nativ` that no file has yet: nativ + ".defekt", then ".defekt1", ...
std::string FreierDefektName(const std::string& nativ) {
  std::string name = nativ + ".defekt";
  for (int i = 1; std::filesystem::exists(name); ++i) name = nativ + ".defekt" + std::to_string(i);
  return name;
}

RB6Header NeuerHeader(int32_t bloecke) {
  RB6Header header;
  // The end 9 lies just before the first data record, so a new file holds no data; the capacity is
  // 100 records per block.
  header.Kennung = {1, 1.0};
  header.Letzter = {0, 9.0};
  header.Kapazitaet.Tm = 100 * bloecke;
  return header;
}

// The creation shared by both creators; `ordner` is the folder created once when missing.
int32_t Erzeugen(const std::string& pfad, int32_t bloecke, const RB6Header& header,
                 const std::string& ordner) {
  const std::string nativ = platform::fs::ResolvePath(pfad);
  DateiSperre sperre(nativ);
  if (!sperre.Gesperrt()) return -1;
  int32_t code = -1;
  try {
    {
      RecordFile vorhanden;
      // A file that exists and is not empty counts as created; the inner scope limits the read
      // handle to this check.
      if (OeffneFallsVorhanden(vorhanden, nativ, false) && vorhanden.Length() > 0) return 0;
    }
    if (bloecke <= 0) {
      // No blocks make an empty file, which is no counter file: none is left behind.
      if (std::filesystem::exists(nativ)) CurrentFileSeam().Unlink(nativ);
      LetzterFehler = "Datei existiert nicht!";
      return -4;
    }
    if (!platform::fs::ParentFolderExists(nativ)) {
      // Only the one folder `ordner` is created, not its parents.
      CurrentFileSeam().MkDir(platform::fs::ResolvePath(ordner));
    }
    ReplacingFile neu(nativ);
    // The codes -2, -4 and -3 mark failures of sizing, of the header write and of the commit.
    code = -2;
    // 6000 blocks give 7,272,000 bytes.
    neu.file().SetLength(static_cast<int64_t>(bloecke) * kRb6BlockLaenge);
    code = -4;
    neu.file().WriteAt(0, EncodeRb6Header(header));
    code = -3;
    neu.Commit();
    return 0;
  } catch (const vb::VbError& e) {
    LetzterFehler = e.Description();
    return code;
  }
}

}  // namespace

std::string RB6_DateiName(const std::string& basis, int32_t zaehlerNr, int32_t tarif) {
  // Example: basis "X\\", Mandant "001", counter 4711 and tarif 1 give "X\\Z1\\004711001.orvo".
  return basis + MandantOrdner() + "\\" + vb::Format(static_cast<double>(zaehlerNr), "000000") +
         vb::Format(static_cast<double>(tarif), "000") + ".orvo";
}

int32_t RB6_CreateDateiMitPfad(const std::string& pfad, int32_t bloecke) {
  // The folder is formed from DBPath here but from `basis` in RB6_CreateDatei.
  return Erzeugen(pfad, bloecke, NeuerHeader(bloecke), DBPath + MandantOrdner());
}

int32_t RB6_CreateDatei(const std::string& basis, int32_t zaehlerNr, int32_t tarif, int32_t bloecke,
                        double parameter1, double parameter2, double parameter3,
                        double parameter4) {
  RB6Header header = NeuerHeader(bloecke);
  header.Parameter1.Wert = parameter1;
  header.Parameter2.Wert = parameter2;
  // parameter3 goes into the capacity record's Wert and parameter4 into LetzterLauf.
  header.Kapazitaet.Wert = parameter3;
  header.LetzterLauf = parameter4;
  return Erzeugen(RB6_DateiName(basis, zaehlerNr, tarif), bloecke, header, basis + MandantOrdner());
}

namespace rb6 {

int32_t HeaderSchreiben(const std::string& nativ, const RB6Header& header) {
  int32_t code = -1;
  try {
    RecordFile datei;
    if (!OeffneFallsVorhanden(datei, nativ, true)) {
      LetzterFehler = "Datei existiert nicht!";
      return -1;
    }
    // An empty file is no counter file: it is deleted and reported as missing.
    if (datei.Length() == 0) {
      datei.Close();
      CurrentFileSeam().Unlink(nativ);
      LetzterFehler = "Datei existiert nicht!";
      return -1;
    }
    code = -2;
    datei.WriteAt(0, EncodeRb6Header(header));
    datei.Flush();
    return 0;
  } catch (const vb::VbError& e) {
    LetzterFehler = e.Description();
    return code;
  }
}

int32_t HeaderLesen(const std::string& nativ, RB6Header& header) {
  int32_t code = -1;
  try {
    RecordFile datei;
    if (!OeffneFallsVorhanden(datei, nativ, false)) {
      LetzterFehler = "Datei existiert nicht!";
      return -1;
    }
    if (datei.Length() == 0) {
      datei.Close();
      CurrentFileSeam().Unlink(nativ);
      LetzterFehler = "Datei existiert nicht!";
      return -1;
    }
    code = -2;
    header = DecodeRb6Header(datei.ReadAt(0, kRb6HeaderLaenge));
    // The file is closed before it may be renamed below.
    datei.Close();
    if (Rb6HeaderGueltig(header)) return 0;
    const std::string beiseite = FreierDefektName(nativ);
    LetzterFehler = "Ungültiger Dateikopf: " + nativ;
    // A failed rename raises, and the catch returns -2.
    if (CurrentFileSeam().Rename(nativ, beiseite) != 0) platform::fs::RaiseFileError(errno, nativ);
    LogSchreiben("RB6_HeaderLesen: ungültiger Dateikopf, Datei verschoben: " + nativ + " -> " +
                 beiseite);
    return -2;
  } catch (const vb::VbError& e) {
    LetzterFehler = e.Description();
    return code;
  }
}

}  // namespace rb6

int32_t RB6_HeaderSchreiben(const std::string& pfad, const RB6Header& header) {
  const std::string nativ = platform::fs::ResolvePath(pfad);
  DateiSperre sperre(nativ);
  if (!sperre.Gesperrt()) return -1;
  return rb6::HeaderSchreiben(nativ, header);
}

int32_t RB6_HeaderLesen(const std::string& pfad, RB6Header& header) {
  const std::string nativ = platform::fs::ResolvePath(pfad);
  DateiSperre sperre(nativ);
  if (!sperre.Gesperrt()) return -1;
  return rb6::HeaderLesen(nativ, header);
}

void RB6_WertSchreiben(const std::string& pfad, int64_t pos, int32_t tm, double wert) {
  const std::string nativ = platform::fs::ResolvePath(pfad);
  DateiSperre sperre(nativ);
  // A busy file raises error 75.
  if (!sperre.Gesperrt()) vb::Raise(75, LetzterFehler);
  RecordFile datei;
  if (!OeffneFallsVorhanden(datei, nativ, true)) return;
  // An empty file, tm 0 or pos 0 writes nothing and raises nothing.
  if (datei.Length() == 0 || tm == 0 || pos == 0) return;
  datei.WriteRecord(pos, EncodeRb6Satz({tm, wert}));
  datei.Flush();
}

}  // namespace orvo
