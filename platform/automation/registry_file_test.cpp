/*
 * Checks how the path of the registry file is chosen, case-blind reads and writes, removal of
 * whole trees and of single keys, and that a failed write leaves the file as it was.
 */
#include "platform/automation/registry_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/automation/testing/scoped_registry.h"

namespace platform::automation {
namespace {

using testing::ScopedRegistry;

TEST(RegistryFileTest, PathComesFromTheSettingElseTheXdgConfigFolder) {
  {
    ScopedRegistry registry;
    EXPECT_EQ(RegistryFilePath(), registry.file());
  }
  // The setting is restored at the end only when it was set before.
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  const std::string saved_value = saved ? saved : "";
  ::setenv("XDG_CONFIG_HOME", "/srv/config", 1);
  EXPECT_EQ(RegistryFilePath(), "/srv/config/orvo/automation.ini");
  ::unsetenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  EXPECT_EQ(RegistryFilePath(), std::string(home ? home : "/tmp") + "/.config/orvo/automation.ini");
  if (saved != nullptr) ::setenv("XDG_CONFIG_HOME", saved_value.c_str(), 1);
}

TEST(RegistryFileTest, ValuesAreWrittenAndReadWithoutRegardToCase) {
  ScopedRegistry registry;
  // A file that does not exist yet reads as no value.
  EXPECT_EQ(ReadRegistryValue("A.B.1\\CLSID", "@"), std::nullopt);  // no file yet
  ASSERT_TRUE(WriteRegistryValues({}, {{"A.B.1\\CLSID", "@", "{1}"},
                                       {"CLSID", "", ""},
                                       {"CLSID\\{1}\\InprocServer32", "@", "/lib/x.so"},
                                       {"CLSID\\{1}\\InprocServer32", "ThreadingModel", "Free"}}));
  EXPECT_EQ(ReadRegistryValue("a.b.1\\clsid", "@"), "{1}");
  EXPECT_EQ(ReadRegistryValue("CLSID\\{1}\\InprocServer32", "threadingmodel"), "Free");
  EXPECT_EQ(RegistryKeys(),
            std::vector<std::string>({"A.B.1\\CLSID", "CLSID", "CLSID\\{1}\\InprocServer32"}));
}

TEST(RegistryFileTest, DeletingATreeTakesOnlyThatKeyAndTheKeysBelowIt) {
  ScopedRegistry registry;
  ASSERT_TRUE(WriteRegistryValues(
      {},
      {{"P.Q", "@", "x"}, {"P.Q\\CurVer", "@", "P.Q.1"}, {"P.Q.1", "@", "x"}, {"P.QR", "@", "y"}}));
  // Lower-case "p.q" removes P.Q and P.Q\\CurVer but keeps P.Q.1 and P.QR, whose names only begin
  // with it.
  ASSERT_TRUE(WriteRegistryValues({"p.q"}, {{"Other", "@", "z"}}));
  // Other is appended after the surviving sections.
  EXPECT_EQ(RegistryKeys(), std::vector<std::string>({"P.Q.1", "P.QR", "Other"}));
  // DeleteRegistryKeys removes exactly the key it names.
  ASSERT_TRUE(DeleteRegistryKeys({"P.QR"}));
  EXPECT_EQ(RegistryKeys(), std::vector<std::string>({"P.Q.1", "Other"}));
}

TEST(RegistryFileTest, AnUnwritableFileIsReportedAndLeftAsItWas) {
  ScopedRegistry registry;
  ASSERT_TRUE(WriteRegistryValues({}, {{"K", "@", "1"}}));
  const std::string before = registry.Text();
  // With the file read-only, the change must report false and leave the text as it was, K
  // included, although K's tree was to be removed.
  ASSERT_EQ(::chmod(registry.file().c_str(), 0444), 0);
  EXPECT_FALSE(WriteRegistryValues({"K"}, {{"L", "@", "2"}}));
  EXPECT_EQ(registry.Text(), before);
}

}  // namespace
}  // namespace platform::automation
