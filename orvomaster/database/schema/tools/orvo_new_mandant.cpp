// orvo-new-mandant <Datenbankordner>: writes basis.mdb and Rohdaten.mdb of a new Mandant into
// its database folder (mandant_install.h). Existing files are left alone. Exit status 0 when
// both files were written, 1 when they were not, 2 for a wrong call.
#include <exception>
#include <iostream>

#include "orvomaster/database/schema/mandant_install.h"
#include "platform/vb/error.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Aufruf: orvo-new-mandant <Datenbankordner>\n";
    return 2;
  }
  try {
    orvo::NeueMandantDatenbanken(argv[1]);
  } catch (const platform::vb::VbError& e) {
    std::cerr << "Fehler " << e.Number() << ": " << e.Description() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "Fehler: " << e.what() << "\n";
    return 1;
  }
  std::cout << orvo::kNeueBasisDatei << " und " << orvo::kNeueRohdatenDatei << " angelegt in "
            << argv[1] << "\n";
  return 0;
}
