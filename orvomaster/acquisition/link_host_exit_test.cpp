// A program that ends as a tool does: it starts the application, uses the link host and
// returns from main. It must end with exit code 0: the host and its grid go with the
// application, not after it. Run by CTest; prints nothing on success.
#include <QtWidgets/QApplication>
#include <cstdio>
#include <memory>

#include "orvomaster/acquisition/link_host.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "platform/ui/application.h"
#include "platform/ui/flex_grid.h"

int main(int argc, char** argv) {
  const std::unique_ptr<QApplication> app = platform::ui::StartApplication(argc, argv);
  orvo::MeterBasis basis;
  orvo::frmVerbindung().Winsock1();
  if (orvo::frmVerbindung().ListGrid().Rows() < 1) {
    std::fprintf(stderr, "the link host's grid was not loaded\n");
    return 1;
  }
  return 0;
}
