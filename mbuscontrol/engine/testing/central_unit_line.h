// A central unit on a pseudo-terminal for the service-step tests, reached as COM1 through the
// serial INI setting.
#ifndef MBUSCONTROL_ENGINE_TESTING_CENTRAL_UNIT_LINE_H_
#define MBUSCONTROL_ENGINE_TESTING_CENTRAL_UNIT_LINE_H_

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "mbuscontrol/engine/mb_channel.h"
#include "mbuscontrol/engine/testing/peer_ports.h"
#include "tests/peers/central_unit.h"

namespace mbus::testing {

// The unit on port 1 of its own peer ports, served from construction to destruction, with a
// temporary folder.
class CentralUnitLine {
 public:
  CentralUnitLine();

  peers::CentralUnit& Unit() { return *unit_; }
  const std::filesystem::path& Dir() const { return ports_.Dir(); }

 private:
  std::shared_ptr<peers::CentralUnit> unit_;
  PeerPorts ports_;
};

// A record of a memory image: length word, DDMMYYhhmm, the telegram.
std::string ImageRecord(const std::string& stamp, const std::vector<unsigned char>& telegram);

// A reading line of the record download, 47 characters (48 bytes with its CR): identification
// 12345678, the packed time of 02.01.2005 08:05:10 plus `minutes`, the value and unit code 3.
std::string ReadingLine(int minutes, const std::string& value);

// `size` bytes whose position shows in them, so that a shifted or repeated block shows.
std::string TransferPattern(size_t size);

// The whole content of a file ("" when it cannot be read).
std::string ReadWholeFile(const std::filesystem::path& path);

}  // namespace mbus::testing

#endif  // MBUSCONTROL_ENGINE_TESTING_CENTRAL_UNIT_LINE_H_
