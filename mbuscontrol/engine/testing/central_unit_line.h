// A central unit on a pseudo-terminal for the service-step tests, reached as COM1 through the
// serial INI setting.
#ifndef MBUSCONTROL_ENGINE_TESTING_CENTRAL_UNIT_LINE_H_
#define MBUSCONTROL_ENGINE_TESTING_CENTRAL_UNIT_LINE_H_

#include <filesystem>
#include <memory>
#include <string>

#include "mbuscontrol/engine/mb_channel.h"
#include "tests/peers/central_unit.h"
#include "tests/peers/peer_server.h"

namespace mbus::testing {

// The unit, served from construction to destruction, with a temporary folder.
class CentralUnitLine {
 public:
  CentralUnitLine();
  ~CentralUnitLine();
  CentralUnitLine(const CentralUnitLine&) = delete;
  CentralUnitLine& operator=(const CentralUnitLine&) = delete;

  peers::CentralUnit& Unit() { return *unit_; }
  const std::filesystem::path& Dir() const { return dir_; }

 private:
  std::shared_ptr<peers::CentralUnit> unit_;
  peers::PeerServer server_;
  std::filesystem::path dir_;
};

}  // namespace mbus::testing

#endif  // MBUSCONTROL_ENGINE_TESTING_CENTRAL_UNIT_LINE_H_
