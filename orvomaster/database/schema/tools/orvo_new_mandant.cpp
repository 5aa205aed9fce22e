// orvo-new-mandant <Datenbankordner> [<leere Datenbank> ...]: writes basis.mdb and Rohdaten.mdb
// of a new Mandant into its database folder (a folder named "DB" and the Mandant also gets the
// template of the Quelm online log in "LOG" and the Mandant), then one empty database for each
// further name, for DB numbers whose settings name a file there (mandant_install.h). Existing
// files are left alone; the files are written in the order given and the first failure stops
// the rest. Exit status 0 when every file was written, 1 when one was not, 2 for a wrong call.
#include <exception>
#include <iostream>

#include "orvomaster/database/schema/mandant_install.h"
#include "platform/vb/error.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "Aufruf: orvo-new-mandant <Datenbankordner> [<leere Datenbank> ...]\n";
    return 2;
  }
  try {
    orvo::NeueMandantDatenbanken(argv[1]);
    std::cout << orvo::kNeueBasisDatei << " und " << orvo::kNeueRohdatenDatei << " angelegt in "
              << argv[1] << "\n";
    for (int i = 2; i < argc; ++i) {
      orvo::NeueLeereDatenbank(argv[1], argv[i]);
      std::cout << argv[i] << " (leer) angelegt in " << argv[1] << "\n";
    }
  } catch (const platform::vb::VbError& e) {
    std::cerr << "Fehler " << e.Number() << ": " << e.Description() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "Fehler: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
