#pragma once

#include <gtest/gtest.h>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/mandant_mariadb.h"

// For tests of the raw-data bookkeeping on the private MariaDB server (engine type 5): the
// start folder of Mandant 005 and a scratch database open as the basis (adobasis), the raw
// data (rohdaten) and the portal (adoExport). The globals are reset when the test ends.
namespace orvo {

class RawDataMariaDbTest : public MandantMariaDbTest {
 protected:
  void SetUp() override {
    MandantMariaDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ResetAcquisitionState();
    adobasis.Open(ConnectionText());
    rohdaten.Open(ConnectionText());
    adoExport.Open(ConnectionText());
    DBTypBasis = 5;
  }
  void TearDown() override {
    ResetAcquisitionState();
    MandantMariaDbTest::TearDown();
  }
};

}  // namespace orvo
