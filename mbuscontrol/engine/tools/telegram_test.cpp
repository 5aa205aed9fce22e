// Replays the real telegrams of the test data through the mbus_decode tool and compares
// its output with the decodes published beside them (NAME.xml).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path kTestData = MBUS_TESTDATA_DIR;
const char* const kDecodeTool = MBUS_DECODE_PATH;

// Output and exit status of one run of a program.
struct RunResult {
  std::string output;
  int exitStatus = -1;
};

// Runs `program` with one argument, capturing its standard output.
RunResult Run(const std::string& program, const std::string& argument) {
  RunResult result;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<char*> argv = {const_cast<char*>(program.c_str()),
                             const_cast<char*>(argument.c_str()), nullptr};
  pid_t pid;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (spawned == 0) {
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, n);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  close(pipeEnds[0]);
  return result;
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The text of the first <tag>...</tag> in `xml`, with the entities the decodes use replaced;
// nothing found gives `missing`.
std::string Tag(const std::string& xml, const std::string& tag, bool* found = nullptr) {
  const std::string open = "<" + tag + ">";
  const auto start = xml.find(open);
  if (found) *found = start != std::string::npos;
  if (start == std::string::npos) return "";
  const auto end = xml.find("</" + tag + ">", start);
  std::string text = xml.substr(start + open.size(), end - start - open.size());
  for (const auto& [entity, character] : {std::pair<std::string, std::string>{"&amp;", "&"},
                                          {"&lt;", "<"},
                                          {"&gt;", ">"},
                                          {"&quot;", "\""}}) {
    for (auto at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
      text.replace(at, entity.size(), character);
    }
  }
  return text;
}

// One data record of an expected decode.
struct ExpectedRecord {
  std::string function;
  std::string storage, tariff, device;  // empty when the decode leaves them out
  std::string value;
};

struct ExpectedAnswer {
  std::string id, manufacturer, version, accessNumber;
  std::vector<ExpectedRecord> records;
};

ExpectedAnswer ReadExpected(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string xml = text.str();
  ExpectedAnswer expected;
  const std::string slave = Tag(xml, "SlaveInformation");
  expected.id = Tag(slave, "Id");
  expected.manufacturer = Tag(slave, "Manufacturer");
  expected.version = Tag(slave, "Version");
  expected.accessNumber = Tag(slave, "AccessNumber");
  for (auto at = xml.find("<DataRecord"); at != std::string::npos;
       at = xml.find("<DataRecord", at + 1)) {
    const std::string record = xml.substr(at, xml.find("</DataRecord>", at) - at);
    expected.records.push_back({Tag(record, "Function"), Tag(record, "StorageNumber"),
                                Tag(record, "Tariff"), Tag(record, "Device"),
                                Tag(record, "Value")});
  }
  return expected;
}

// One "rec" line of the tool.
struct DecodedRecord {
  int index = 0;
  std::string function, storage, tariff, subunit, vib, value;
};

struct DecodedAnswer {
  std::string frameLine;
  std::map<std::string, std::string> slave;  // "id", "man", "ver", "medium", "access", "status"
  std::vector<DecodedRecord> records;
};

DecodedAnswer ParseOutput(const std::string& output) {
  DecodedAnswer decoded;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("frame ", 0) == 0) {
      decoded.frameLine = line;
    } else if (line.rfind("slave ", 0) == 0) {
      std::istringstream words(line.substr(6));
      std::string key, value;
      while (words >> key >> value) decoded.slave[key] = value;
    } else if (line.rfind("rec ", 0) == 0) {
      DecodedRecord record;
      std::istringstream words(line);
      std::string word;
      words >> word >> record.index >> word >> record.function >> word >> record.storage >> word >>
          record.tariff >> word >> record.subunit;
      // "vib <hex> value <text>": the hex may be empty and the text may hold blanks.
      const auto vibAt = line.find(" vib ");
      const auto valueAt = line.find(" value ", vibAt);
      record.vib = line.substr(vibAt + 5, valueAt - vibAt - 5);
      record.value = line.substr(valueAt + 7);
      decoded.records.push_back(record);
    }
  }
  return decoded;
}

std::string WithoutLeadingZeros(const std::string& text) {
  const auto first = text.find_first_not_of('0');
  return first == std::string::npos ? "0" : text.substr(first);
}

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

std::string FunctionNumber(const std::string& function) {
  if (function == "Instantaneous value" || function == "Actual value") return "0";
  if (function == "Maximum value") return "1";
  if (function == "Minimum value") return "2";
  if (function == "Value during error state") return "3";
  return "?";
}

bool IsSpecialFunction(const std::string& function) {
  return function == "Manufacturer specific" || function == "More records follow";
}

// A whole number or a decimal number, as the expected decodes write them.
bool ParseNumber(const std::string& text, double* number) {
  if (text.empty()) return false;
  char* end = nullptr;
  *number = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() &&
         text.find_first_not_of("-+0123456789.eE") == std::string::npos;
}

// Day, month and two-digit year of an ISO date "YYYY-MM-DD[Thh:mm:ss]".
bool IsoDate(const std::string& text, int* day, int* month, int* year) {
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') return false;
  *year = std::atoi(text.substr(2, 2).c_str());
  *month = std::atoi(text.substr(5, 2).c_str());
  *day = std::atoi(text.substr(8, 2).c_str());
  return true;
}

// Day, month and two-digit year of our date text "[S]dd.mm.yyyy[ hh:mm]".
bool OurDate(std::string text, int* day, int* month, int* year) {
  if (!text.empty() && text[0] == 'S') text.erase(0, 1);
  if (text.size() < 10 || text[2] != '.' || text[5] != '.') return false;
  *day = std::atoi(text.substr(0, 2).c_str());
  *month = std::atoi(text.substr(3, 2).c_str());
  *year = std::atoi(text.substr(8, 2).c_str());
  return true;
}

// Empty when the decoded value matches the expected one, else why not.
std::string CompareValue(const ExpectedRecord& expected, const DecodedRecord& decoded) {
  const std::string want = Trim(expected.value);
  const std::string got = Trim(decoded.value);
  if (IsSpecialFunction(expected.function)) {
    std::string hex = want;
    hex.erase(std::remove(hex.begin(), hex.end(), ' '), hex.end());
    return Upper(hex) == got ? "" : "raw bytes " + got + ", expected " + Upper(hex);
  }
  int d1, m1, y1, d2, m2, y2;
  if (IsoDate(want, &d1, &m1, &y1)) {
    if (OurDate(got, &d2, &m2, &y2) && d1 == d2 && m1 == m2 && y1 == y2) return "";
    return "date " + got + ", expected " + want;
  }
  double wantNumber, gotNumber;
  if (ParseNumber(want, &wantNumber)) {
    if (!ParseNumber(got, &gotNumber)) return "value " + got + ", expected number " + want;
    // REAL values to a relative 1e-6, allowing for the expected text's own rounding (it is
    // written with six decimals, so its last digit may be off by half a unit).
    const auto point = want.find('.');
    const bool real = point != std::string::npos;
    const double rounding =
        real ? 0.5 * std::pow(10.0, -static_cast<int>(want.size() - point - 1)) : 0.5;
    const double tolerance = real ? 1e-6 * std::fabs(wantNumber) + rounding : rounding;
    return std::fabs(gotNumber - wantNumber) <= tolerance ? ""
                                                          : "value " + got + ", expected " + want;
  }
  // Binary values are written as hexadecimal bytes, with blanks between them in the decodes.
  std::string compact = want;
  if (want.find(' ') != std::string::npos &&
      want.find_first_not_of("0123456789ABCDEFabcdef ") == std::string::npos) {
    compact.erase(std::remove(compact.begin(), compact.end(), ' '), compact.end());
  }
  return got == compact ? "" : "text '" + got + "', expected '" + want + "'";
}

// Differences of our decodes from the published ones that are right as they are.
// Key: frame name and the expected record's id (-1 for the slave header).
struct KnownDifference {
  std::string frame;
  int record;
  std::string reason;
};

const std::vector<KnownDifference> kKnownDifferences = {
    // A date record whose value is 0 keeps the text "0"; the decodes print 2000-00-00.
    {"ACW_Itron-BM-plus-m", 2, "date value 0 keeps its text 0"},
    {"itron_bm_+m", 2, "date value 0 keeps its text 0"},
    {"siemens_wfh21", 3, "date value 0 keeps its text 0"},
    // BCD values with nibbles A-F in the top byte are read as CheckBCDforHEX says (D: error,
    // value 0; E: -2 in the top digit); the decodes show the raw digits.
    {"ELS_Elster-F96-Plus", 4, "BCD top nibble D: error, value 0"},
    {"ELS_Elster-F96-Plus", 5, "BCD top nibble D: error, value 0"},
    {"abb_f95", 2, "BCD top nibble D: error, value 0"},
    {"abb_f95", 3, "BCD top nibble E counts -2"},
    // EN 13757-3:2013, table of combinable VIFEs: 6Ah-6Fh mark "date (/time) of begin/end of
    // first/last"; the value is a date and time (type F), which the decodes print as a number.
    {"landis+gyr_ultraheat_t230", 21, "VIFE 6Fh: the value is a date"},
    {"landis+gyr_ultraheat_t230", 22, "VIFE 6Fh: the value is a date"},
    // EN 13757-3:2013 type F: year 127 means "every year", written ----; the decodes say 2027.
    {"landis+gyr_ultraheat_t230", 32, "year 127: every year"},
};

// Compares one frame; returns the differences found, one text each, keyed by record id.
std::multimap<int, std::string> CompareFrame(const std::string& name) {
  std::multimap<int, std::string> differences;
  const RunResult run = Run(kDecodeTool, (kTestData / "frames" / (name + ".hex")).string());
  const ExpectedAnswer expected = ReadExpected(kTestData / "frames" / (name + ".xml"));
  if (run.exitStatus != 0) {
    differences.emplace(-1, "exit status " + std::to_string(run.exitStatus) + ": " + run.output);
    return differences;
  }
  const DecodedAnswer decoded = ParseOutput(run.output);
  auto slave = [&](const char* key) {
    auto it = decoded.slave.find(key);
    return it == decoded.slave.end() ? std::string() : it->second;
  };
  if (WithoutLeadingZeros(Upper(slave("id"))) != WithoutLeadingZeros(Upper(expected.id))) {
    differences.emplace(-1, "id " + slave("id") + ", expected " + expected.id);
  }
  if (!expected.manufacturer.empty() && slave("man") != expected.manufacturer) {
    differences.emplace(-1, "manufacturer " + slave("man") + ", expected " + expected.manufacturer);
  }
  if (!expected.version.empty() && slave("ver") != expected.version) {
    differences.emplace(-1, "version " + slave("ver") + ", expected " + expected.version);
  }
  if (slave("access") != expected.accessNumber) {
    differences.emplace(-1, "access " + slave("access") + ", expected " + expected.accessNumber);
  }

  // Idle fillers carry neither a VIB nor a value; the published decodes leave them out.
  std::vector<DecodedRecord> records;
  for (const DecodedRecord& r : decoded.records) {
    if (!(r.vib.empty() && r.value == "-")) records.push_back(r);
  }
  if (records.size() != expected.records.size()) {
    differences.emplace(-1, std::to_string(records.size()) + " records, expected " +
                                std::to_string(expected.records.size()));
  }
  const std::size_t pairs = std::min(records.size(), expected.records.size());
  for (std::size_t i = 0; i < pairs; ++i) {
    const ExpectedRecord& want = expected.records[i];
    const DecodedRecord& got = records[i];
    const int id = static_cast<int>(i);
    const std::string where =
        "record " + std::to_string(id) + " (rec " + std::to_string(got.index) + "): ";
    if (!IsSpecialFunction(want.function)) {
      if (got.function != FunctionNumber(want.function)) {
        differences.emplace(id, where + "function " + got.function + ", expected " + want.function);
      }
      const std::pair<const std::string*, const std::string*> fields[] = {
          {&want.storage, &got.storage}, {&want.tariff, &got.tariff}, {&want.device, &got.subunit}};
      const char* names[] = {"storage", "tariff", "subunit"};
      for (int f = 0; f < 3; ++f) {
        const std::string expectedField = fields[f].first->empty() ? "0" : *fields[f].first;
        if (*fields[f].second != expectedField) {
          differences.emplace(
              id, where + names[f] + " " + *fields[f].second + ", expected " + expectedField);
        }
      }
    } else if (!got.vib.empty()) {
      differences.emplace(id, where + "not a special record");
    }
    const std::string value = CompareValue(want, got);
    if (!value.empty()) differences.emplace(id, where + value);
  }
  return differences;
}

std::vector<std::string> FrameNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kTestData / "frames")) {
    if (entry.path().extension() == ".hex") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(TelegramTest, TestDataIsThere) {
  ASSERT_TRUE(fs::is_directory(kTestData / "frames"))
      << "The M-Bus test telegrams are missing: expected them in " << kTestData;
  ASSERT_TRUE(fs::exists(kDecodeTool)) << "mbus_decode not built: " << kDecodeTool;
}

TEST(TelegramTest, EveryFrameDecodesAsPublished) {
  ASSERT_TRUE(fs::is_directory(kTestData / "frames")) << "test data missing: " << kTestData;
  const std::vector<std::string> names = FrameNames();
  ASSERT_FALSE(names.empty());
  std::set<std::pair<std::string, int>> known;
  for (const KnownDifference& k : kKnownDifferences) known.insert({k.frame, k.record});
  std::set<std::pair<std::string, int>> seen;
  for (const std::string& name : names) {
    if (!fs::exists(kTestData / "frames" / (name + ".xml"))) continue;
    for (const auto& [record, text] : CompareFrame(name)) {
      if (known.count({name, record})) {
        seen.insert({name, record});
        continue;
      }
      ADD_FAILURE() << name << " " << text;
    }
  }
  for (const KnownDifference& k : kKnownDifferences) {
    EXPECT_TRUE(seen.count({k.frame, k.record}))
        << "listed difference no longer occurs: " << k.frame << " record " << k.record;
  }
}

}  // namespace
