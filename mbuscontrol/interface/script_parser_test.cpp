// The script reader: the jobs that each record class gives, the records that are dropped, and
// how lines, wide characters and the length limit are read.
#include "mbuscontrol/interface/script_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mbuscontrol/interface/text_helpers.h"

namespace mbus {
namespace {

// A job as "code/parameter/parameter2/data", the data as hexadecimal bytes for the codes that
// carry bytes and as text for those that carry digits or text.
std::string Describe(const MBChannelJob& job) {
  const bool text = job.code == 8 || job.code == 9 || job.code == 108 || job.code == 109 ||
                    job.code == 126 || job.code == 30 || job.code == 31;
  const std::string data =
      text
          ? job.data
          : BytesToHexAsc(reinterpret_cast<const unsigned char*>(job.data.data()), job.data.size());
  return std::to_string(job.code) + "/" + std::to_string(job.parameter) + "/" +
         std::to_string(job.parameter2) + "/" + data;
}

std::vector<std::string> Jobs(const std::string& utf8, int32_t autoBaud = 0) {
  ScriptChannelValues values;
  values.autoBaudSndUd = autoBaud;
  std::vector<std::string> jobs;
  for (const auto& job : ParseScript(Utf16Units(utf8, kScriptMaxCharacters), values)) {
    jobs.push_back(Describe(*job));
  }
  return jobs;
}

using List = std::vector<std::string>;

TEST(ScriptParserTest, RecordsGiveTheirJobs) {
  struct Case {
    const char* script;
    List jobs;
  };
  const Case cases[] = {
      // One number: a character must follow the closing bar; the number lies in 0..255.
      {"5|12|", {}},
      {"5|12||", {"5/12/0/"}},
      {"5|300||", {}},
      {"5|x||", {}},
      {"1|3||", {"1/3/0/"}},
      {"229|7|x", {"229/7/0/"}},
      // Address and data: hexadecimal pairs, or decimal triples with format D.
      {"7|300||0102", {}},
      {"7|5||51 0A 0b", {"7/5/0/510A0B"}},
      {"7|5|D|081 010 011 4", {"7/5/1/510A0B"}},
      {"7|5||51 0A 0", {"7/5/0/510A"}},
      {"13|1||AA55AA5503", {"13/1/0/AA55AA5503"}},
      {"7|5|format without its bar", {}},
      // Text data keep each character's low byte; codes 30 and 31 carry mode and baud rate.
      {"123|0||1234 5", {"123/0/0/313233342035"}},
      {"30|2|1009600|ATZ", {"30/2/1009600/ATZ"}},
      // The two macro telegrams.
      {"13|1||AA55AA5501",
       {"5/253/0/", "7/253/0/51C840FD208841FD21", "5/253/0/", "7/253/0/51C840FD208842FD21"}},
      {"13|1||AA 55 AA 55 02",
       {"7/253/0/5000", "5/253/0/", "7/253/0/510F33", "5/253/0/", "7/253/0/510F34"}},
      // Plain records ignore the rest of the line; a record needs a character after its bar.
      {"6|x", {"6/0/0/"}},
      {"6|", {}},
      {"16|||", {"16/0/0/"}},
      // Waits skip their first field and take any number.
      {"14||20|", {"14/20/0/"}},
      {"15|x|5|", {"15/5/0/"}},
      {"14||20", {}},
      // Baud change: the value after the first ",".
      {"100||COM1,2400,8,1,E,RTS_Reset", {"100/2400/0/"}},
      // Secondary addresses: digits and F, cut or filled to eight.
      {"126||1234|", {"126/0/0/1234FFFF"}},
      {"126||123456789|", {"126/0/0/12345678"}},
      {"126||12f4|", {"126/0/0/12F4FFFF"}},
      {"126||xyz|", {}},
      // Codes without a record class.
      {"99|1||", {}},
      {"x|1||", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Jobs(c.script), c.jobs) << c.script;
}

TEST(ScriptParserTest, SelectionRecordsBuildTheirMasks) {
  struct Case {
    const char* script;
    List jobs;
  };
  const Case cases[] = {
      {"8||Standard2: 1234FFFF,4D25,01,07", {"8/81/0/1234FFFF4D250107"}},
      {"8||Standard1: 1234ffff,4d25,01,07", {"8/86/0/1234FFFF4D250107"}},
      {"108||Standard3: 12345678,4D25,01,07", {"108/85/0/123456784D250107"}},
      // An empty field ends the mask: the later fields stay wildcards.
      {"8||Standard: 12345678,,01,07", {"8/82/0/12345678FFFFFFFF"}},
      // Field 5 adds a primary address, a fabrication number or twelve digits.
      {"8||Standard: 12345678,4D25,01,07,05", {"8/82/0/123456784D25010705"}},
      {"8||Standard: 12345678,4D25,01,07,12345", {"8/82/0/123456784D25010712345FFF"}},
      {"8||Standard: 12345678,4D25,01,07,123456789", {"8/82/0/123456784D250107123456789FFF"}},
      // Digits past the five fields' storage are not collected.
      {"8||Standard: 12345678,4D25,01,07,12345678901234567890",
       {"8/82/0/123456784D250107123456789012"}},
      // A field of more than 13 digits goes on in the next field's storage.
      {"8||Standard: 123456789ABCDEF|", {"8/82/0/12345678EFFFFFFF"}},
      // A line end ends the mask; the next line is a record of its own.
      {"8||Standard: 12345678\n5|1||", {"8/82/0/12345678FFFFFFFF", "5/1/0/"}},
      {"9||Customer3: 123456789012,ABCDEF", {"9/85/0/123456789012ABCDEFFFFFFF"}},
      {"8||no colon here", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Jobs(c.script), c.jobs) << c.script;
}

TEST(ScriptParserTest, PortRecordsReadTheDescription) {
  ScriptChannelValues values;
  values.fifoOn = 0;
  const auto port = [&](const char* script) {
    ScriptJobs jobs = ParseScript(Utf16Units(script), values);
    EXPECT_EQ(jobs.size(), 1u) << script;
    EXPECT_EQ(jobs.empty() ? -1 : jobs[0]->parameter, 0);
    return jobs.empty() || !jobs[0]->portSettings ? MBPortSettings{} : *jobs[0]->portSettings;
  };
  struct Case {
    const char* script;
    MBPortSettings settings;
  };
  // port baud data stop parity RTS DTR TA TO TB wait DT retries FIFO HS
  const Case cases[] = {
      {"0||COM2,9600,8,1,E,RTS_Reset,DTR_Reset,TA=330,TO=50,TB=4,PartWait,Retries=3,DT=11,HS=0|",
       {2, 9600, 8, 1, 1, 0, 0, 330, 50, 4, 2, 11, 3, 0, 0}},
      // Without "," after the baud rate only the port is read.
      {"0||COM3,2400", {3, 300, 8, 1, 1, 0, 0, 330, 50, 4, 2, 11, 3, 0, 0}},
      // An empty value keeps it and every later one at the default.
      {"0||COM1,,8,2,N,RTS_Set,", {1, 300, 8, 1, 1, 0, 0, 330, 50, 4, 2, 11, 3, 0, 0}},
      // Keywords in any case with blanks; HS and the FIFO flag after it.
      {"2|x|COM4,2400,7,2,o, rts_toggle ,dtr_handshake,TA=100,TO=20,TB=8,fullwait,Retries=5,"
       "DT=40,HS=1,0|",
       {4, 2400, 7, 2, 2, 3, 2, 100, 20, 8, 1, 40, 5, 0, 1}},
      {"0||COM5,1200,8,1,N,RTS_Unknown,DTR_Set,TA=1,TO=2,TB=3,NoWait,4,5,HS=0,7|",
       {5, 1200, 8, 1, 0, 0, 1, 1, 2, 3, 0, 5, 4, 1, 0}},
  };
  for (const Case& c : cases) {
    const MBPortSettings s = port(c.script);
    const MBPortSettings& e = c.settings;
    const int32_t got[] = {s.COMPort,          s.COMBaudrate,    s.COMDatabits,     s.COMStopbits,
                           s.COMParity,        s.COMRTSOption,   s.COMDTROption,    s.COMTimeout,
                           s.COMTimeoutOffset, s.COMTimeoutByte, s.COMTimeoutParam, s.COMDeadtime,
                           s.COMRetries,       s.COMFIFOOn,      s.COMHighSpeed};
    const int32_t want[] = {e.COMPort,          e.COMBaudrate,    e.COMDatabits,     e.COMStopbits,
                            e.COMParity,        e.COMRTSOption,   e.COMDTROption,    e.COMTimeout,
                            e.COMTimeoutOffset, e.COMTimeoutByte, e.COMTimeoutParam, e.COMDeadtime,
                            e.COMRetries,       e.COMFIFOOn,      e.COMHighSpeed};
    EXPECT_EQ(std::vector<int32_t>(std::begin(got), std::end(got)),
              std::vector<int32_t>(std::begin(want), std::end(want)))
        << c.script;
  }
  // The record without its first field's bar is dropped.
  EXPECT_TRUE(ParseScript(Utf16Units("0|COM1,9600,"), values).empty());
}

// A whole port record at `baud` baud, as the executor logs one.
std::string PortRecord(int baud) {
  return "0||COM1," + std::to_string(baud) +
         ",8,1,E,RTS_Reset,DTR_Reset,TA=330,TO=50,TB=4,PartWait,Retries=3,DT=11,HS=0|\r\n";
}

TEST(ScriptParserTest, AutomaticBaudChangeComesBeforeLaterPortChanges) {
  // The first port record queues no baud telegram; 57600 baud has no telegram.
  EXPECT_EQ(Jobs(PortRecord(300) + PortRecord(9600) + PortRecord(57600), 1),
            (List{"0/0/0/", "7/255/0/BD", "0/0/0/", "0/0/0/"}));
  EXPECT_EQ(Jobs("5|1||\n100||COM1,2400,8,1,E,RTS_Reset,DTR_Reset", 1),
            (List{"5/1/0/", "107/255/0/BB", "100/2400/0/"}));
  EXPECT_EQ(Jobs("5|1||\n" + PortRecord(9600), 0), (List{"5/1/0/", "0/0/0/"}));
}

TEST(ScriptParserTest, LinesAndCharacters) {
  // CR LF, CR or LF between lines; blanks before a record; text after it.
  EXPECT_EQ(Jobs("  5|1||\r\n  5|2|| trailing\r5|3||\n\n4|4||x"),
            (List{"5/1/0/", "5/2/0/", "5/3/0/", "4/4/0/"}));
  // A malformed line is skipped; the next one is read.
  EXPECT_EQ(Jobs("5|999||\n7|1||0102"), (List{"7/1/0/0102"}));
  // Characters count as 16-bit units: U+017C (low byte 7Ch, the bar) is no bar, and text data
  // take each character's low byte.
  EXPECT_EQ(Jobs("5\u017c12||"), List{});
  EXPECT_EQ(Jobs("123|0||\u00e9\u20ac"), (List{"123/0/0/E9AC"}));
  // Nothing past the longest script is read.
  std::string script = "5|1||\n";
  script.resize(kScriptMaxCharacters - 3, ' ');
  script += "5|2||";
  EXPECT_EQ(Jobs(script), (List{"5/1/0/"}));
}

}  // namespace
}  // namespace mbus
