// The command-line words of the start, the start delay, the clock of a fixed start and the
// guard against a second instance.
#include "orvomaster/program/startup_words.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/program/startup_clock.h"
#include "orvomaster/program/startup_delay.h"
#include "orvomaster/program/startup_instance_lock.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

struct WortFall {
  const char* zeile;
  bool autoStart, ohneMail, nurZStaende, mehrfach;
  int32_t verzoegerung;
};

TEST(StartWordsTest, WordsAreFoundAsSubstringsInAnyCaseAndTheDelayOnlyRightAfterW) {
  MandantStartFolder start("600");
  const std::vector<WortFall> faelle = {
      {"-M600", false, false, false, false, 0},
      {"-M600 auto NoMail", true, true, false, false, 0},
      {"-M600 /srv/Autodaten/x", true, false, false, false, 0},
      {"-M600 AutoBerechnen", true, false, false, false, 0},
      {"-M600 ZSTANDEINTRAGEN multistart", false, false, true, true, 0},
      {"-M600 -W30", false, false, false, false, 30},
      {"-M600 -W'30' AUTO", true, false, false, false, 30},
      {"-M600 -W 30", false, false, false, false, 0},
      {"-M600 -Wx", false, false, false, false, 0},
      {"-M600 -W2.6", false, false, false, false, 3},
      {"-M600 -w30", false, false, false, false, 0},
  };
  for (const WortFall& f : faelle) {
    SCOPED_TRACE(f.zeile);
    Kommandozeile = f.zeile;
    EXPECT_EQ(AutoStart(), f.autoStart);
    EXPECT_EQ(OhneMail(), f.ohneMail);
    EXPECT_EQ(NurZStaende(), f.nurZStaende);
    EXPECT_EQ(MehrfachStart(), f.mehrfach);
    EXPECT_EQ(StartVerzoegerungLesen(), f.verzoegerung);
  }
  // A given value is logged as it stands, also when it gives no delay.
  const std::string log = start.Log();
  EXPECT_NE(log.find("\tOrvo Master 600 Timeout Start 30\r\n"), std::string::npos);
  EXPECT_NE(log.find("\tOrvo Master 600 Timeout Start x\r\n"), std::string::npos);
}

TEST(StartClockTest, AFixedStartRunsOnFromItsInstant) {
  ASSERT_TRUE(StartUhrSetzen("2026-12-13T10:00:00"));
  const vb::VbDate jetzt = vb::Now();
  EXPECT_GE(jetzt, vb::SerialFromCivil(2026, 12, 13, 10, 0, 0));
  EXPECT_LT(jetzt, vb::SerialFromCivil(2026, 12, 13, 10, 1, 0));
  ASSERT_TRUE(StartUhrSetzen("2026-03-29 01:59:59"));
  EXPECT_EQ(vb::Date(), vb::SerialFromCivil(2026, 3, 29));
  EXPECT_FALSE(StartUhrSetzen("morgen"));
  EXPECT_FALSE(StartUhrSetzen(""));
  vb::ResetClock();
}

TEST(StartDelayTest, TheWaitCountsDownOnTheMonotonicClockAndEndsReady) {
  std::vector<std::string> texte;
  int gezeigt = 0;
  StartWarteFenster fenster;
  fenster.Zeigen = [&] { ++gezeigt; };
  fenster.StatusSetzen = [&](const std::string& text) { texte.push_back(text); };
  // The wall clock standing still does not hold the wait.
  vb::SetClockForTesting([] { return vb::SerialFromCivil(2026, 12, 13, 23, 59, 59); });
  const auto beginn = std::chrono::steady_clock::now();
  StartVerzoegerungAbwarten(1, fenster);
  const auto dauer = std::chrono::steady_clock::now() - beginn;
  vb::ResetClock();
  EXPECT_GE(dauer, std::chrono::seconds(1));
  EXPECT_LT(dauer, std::chrono::seconds(20));
  EXPECT_EQ(gezeigt, 1);
  ASSERT_FALSE(texte.empty());
  EXPECT_EQ(texte.front(), "Timeout Start Warte 1");
  EXPECT_EQ(texte.back(), "Bereit");

  texte.clear();
  StartVerzoegerungAbwarten(0, fenster);
  EXPECT_TRUE(texte.empty());
  EXPECT_EQ(gezeigt, 1);
}

// Another instance's shared lock, held through an open file description of its own.
int FremdeSperre(const std::string& datei, short art) {
  const int deskriptor = open(datei.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  struct flock sperre;
  std::memset(&sperre, 0, sizeof(sperre));
  sperre.l_type = art;
  sperre.l_whence = SEEK_SET;
  if (fcntl(deskriptor, F_OFD_SETLK, &sperre) != 0) {
    close(deskriptor);
    return -1;
  }
  return deskriptor;
}

TEST(StartInstanceLockTest, ASecondInstanceOfTheMandantIsRefusedUnlessMultistart) {
  MandantStartFolder start("600");
  const std::string datei = InstanzSperrDatei(".\\DB600\\", "600");
  EXPECT_EQ(datei, "./DB600/OrvoMaster600.lock");

  // The first instance: free, then it holds a shared lock that refuses another's test.
  EXPECT_EQ(InstanzSperreNehmen(".\\DB600\\", "600", true), InstanzPruefung::kFrei);
  EXPECT_EQ(FremdeSperre(datei, F_WRLCK), -1);
  // Another Mandant is not affected.
  const int andere = FremdeSperre(InstanzSperrDatei(".\\DB600\\", "601"), F_WRLCK);
  EXPECT_GE(andere, 0);
  close(andere);
  InstanzSperreFreigeben();

  // An instance already running: the test refuses, MULTISTART runs and holds its share too.
  const int erste = FremdeSperre(datei, F_RDLCK);
  ASSERT_GE(erste, 0);
  EXPECT_EQ(InstanzSperreNehmen(".\\DB600\\", "600", true), InstanzPruefung::kBelegt);
  EXPECT_EQ(InstanzSperreNehmen(".\\DB600\\", "600", false), InstanzPruefung::kFrei);
  close(erste);
  EXPECT_EQ(FremdeSperre(datei, F_WRLCK), -1);
  InstanzSperreFreigeben();
  // Once every instance ended nothing stale is left.
  EXPECT_EQ(InstanzSperreNehmen(".\\DB600\\", "600", true), InstanzPruefung::kFrei);
  InstanzSperreFreigeben();

  // Without a database folder the start goes on without a lock.
  EXPECT_EQ(InstanzSperreNehmen(".\\DB999\\", "999", true), InstanzPruefung::kOhneSperre);
  EXPECT_EQ(InstanzSperreNehmen("", "600", true), InstanzPruefung::kOhneSperre);
}

}  // namespace
}  // namespace orvo
