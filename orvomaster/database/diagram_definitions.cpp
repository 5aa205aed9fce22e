/*
 * Loads and saves diagram definitions in the basis database through daoBasis. DiagrammLaden reads
 * a DIAGRAMME row and splits its ";" list columns into 31 curve slots. DiagrammSpeichern writes
 * the name back and, inside a DaoSavepoint, replaces the diagram's DiaZuOrdnung rows with one row
 * per curve whose LZNr is not 0. DiagrammeNeuSpeichern runs the two in turn for every named
 * diagram. Each function catches std::exception and stores its message in LetzterFehler; the first
 * two also report through their return value.
 */
#include "orvomaster/database/diagram_definitions.h"

#include <exception>
#include <optional>
#include <string>

#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/dao_basis.h"
#include "orvomaster/database/dao_savepoint.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/field_text.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/dao_database.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

namespace dao = platform::db::dao;
namespace vb = platform::vb;

// The diagram's DIAGRAMME row with its list columns.
std::string SelectionOf(const std::string& number) {
  // The number is pasted into the text as given; both callers build it with std::to_string from a
  // number.
  return " SELECT  DISTINCTROW DIAGRAMME.DSatzNr, DIAGRAMME.DName, DIAGRAMME.DFarben, "
         "DIAGRAMME.DQuelle,  DIAGRAMME.DQuelleSatzNr, DIAGRAMME.DQuelleName, DIAGRAMME.DJahr, "
         "DIAGRAMME.DTA,  DIAGRAMME.DTABez  From DIAGRAMME Where ((DIAGRAMME.DSatzNr = " +
         number + ")) WITH OWNERACCESS OPTION;";
}

// Converts field i of a list column into a numeric member; a field that does not convert
// leaves the member and its error text.
template <typename T, typename Convert>
void TakeField(const vb::Variant& list, int16_t i, T& member, Convert convert) {
  // A failed conversion leaves member unchanged and overwrites LetzterFehler, so after a load only
  // the last failure's message remains.
  try {
    member = convert(vb::Variant(TextFieldGet(list, i, ";")));
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
  }
}

}  // namespace

int16_t DiagrammLaden(int32_t& dSatzNr, DiagrammTyp& diagramm) {
  dao::Recordset rs;
  try {
    // dSatzNr is taken by reference but never changed here.
    rs = daoBasis.OpenRecordset(SelectionOf(std::to_string(dSatzNr)), dao::dbOpenDynaset);
    if (rs.Eof()) {
      rs.Close();
      return -1;
    }
    vb::Variant name = rs.Fields("DName").Value();
    // A Null name stores an error text but does not stop the load: DName keeps its former value
    // and the result is still 0.
    if (name.IsNull()) {
      LetzterFehler = vb::ErrorText(vb::kErrInvalidUseOfNull);
    } else {
      diagramm.DName = vb::CStr(name);
    }
    // Every list value is copied into a Variant before rs.Close, so the loop below no longer needs
    // the recordset.
    vb::Variant farben = rs.Fields("DFarben").Value();
    vb::Variant jahre = rs.Fields("DJahr").Value();
    vb::Variant einheiten = rs.Fields("DTABez").Value();
    vb::Variant zaehler = rs.Fields("DQuelleSatzNr").Value();
    vb::Variant quellen = rs.Fields("DQuelleName").Value();
    vb::Variant tarife = rs.Fields("DTA").Value();
    rs.Close();
    // i runs from 0 to 30, one step per slot of Kurven; a 32nd field is never read.
    for (int16_t i = 0; i <= 30; ++i) {
      DiagrammKurve& kurve = diagramm.Kurven[i];
      TakeField(farben, i, kurve.Farbe, [](const vb::Variant& v) { return vb::CLng(v); });
      TakeField(jahre, i, kurve.Jahr, [](const vb::Variant& v) { return vb::CLng(v); });
      // Einh takes its field as text without conversion, so an empty field sets it to "".
      kurve.Einh = TextFieldGet(einheiten, i, ";");
      TakeField(zaehler, i, kurve.LZNr, [](const vb::Variant& v) { return vb::CLng(v); });
      // CByte fails above 255 and CInt above 32767, so values such as Quelle 300 or Ta 40000 keep
      // the member's old value.
      TakeField(quellen, i, kurve.Quelle, [](const vb::Variant& v) { return vb::CByte(v); });
      TakeField(tarife, i, kurve.Ta, [](const vb::Variant& v) { return vb::CInt(v); });
    }
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    CloseQuietly(rs);
    return -1;
  }
}

int16_t DiagrammSpeichern(vb::Variant& dSatzNr, DiagrammTyp& diagramm) {
  // result shows how far the save got: -1 until the DIAGRAMME row is written, -2 after that.
  int16_t result = -1;
  dao::Recordset rs;
  std::optional<DaoSavepoint> unit;
  try {
    // A Null, Empty or non-numeric number raises a type mismatch, which the catch block returns as
    // -1.
    if (dSatzNr.IsNull() || vb::IsEmpty(dSatzNr) || !vb::IsNumeric(dSatzNr)) {
      vb::Raise(vb::kErrTypeMismatch);
    }
    std::string number = std::to_string(vb::CLng(dSatzNr));
    rs = daoBasis.OpenRecordset(SelectionOf(number), dao::dbOpenDynaset);
    if (rs.Eof()) {
      // No row has this number, so a new row is added holding only the name. The number is read
      // after MoveLast and handed back in dSatzNr, then number is rebuilt so the DELETE and the
      // curve rows use it.
      rs.AddNew();
      rs.Fields("Dname").SetValue(vb::Variant(diagramm.DName));
      rs.Update();
      rs.MoveLast();
      dSatzNr = rs.Fields("DSatzNr").Value();
      number = std::to_string(vb::CLng(dSatzNr));
    } else {
      rs.Edit();
      rs.Fields("DName").SetValue(vb::Variant(diagramm.DName));
      rs.Update();
    }
    rs.Close();

    // The name was written before the savepoint starts, so a rollback of the curve rows leaves it
    // in place.
    result = -2;
    // The curve rows are replaced as one unit; inside the basis update it is a savepoint of
    // the update step that calls it.
    unit.emplace(daoBasis, "orvo_diagramm");
    // Deleting first means a diagram saved with no used curves ends up with no rows at all.
    daoBasis.Execute(" DELETE  DISTINCTROW *  From DiaZuOrdnung Where ((DiaZuOrdnung.LDNr = " +
                     number + ")) WITH OWNERACCESS OPTION;");
    rs = daoBasis.OpenRecordset("DiaZuordnung", dao::dbOpenDynaset);
    for (const DiagrammKurve& kurve : diagramm.Kurven) {
      if (kurve.LZNr == 0) continue;
      rs.AddNew();
      rs.Fields("LDNr").SetValue(vb::Variant::Long(vb::CLng(dSatzNr)));
      rs.Fields("LZNr").SetValue(vb::Variant::Long(kurve.LZNr));
      rs.Fields("Ta").SetValue(vb::Variant::Integer(kurve.Ta));
      rs.Fields("Farbe").SetValue(vb::Variant::Long(kurve.Farbe));
      rs.Fields("Jahr").SetValue(vb::Variant::Long(kurve.Jahr));
      rs.Fields("Quelle").SetValue(vb::Variant::Byte(kurve.Quelle));
      rs.Fields("Einh").SetValue(vb::Variant(kurve.Einh));
      rs.Update();
    }
    rs.Close();
    // Reached only after every curve row is written; a throw before this point leaves the
    // savepoint unreleased for the reset in the catch block.
    unit->Release();
    return 0;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    CloseQuietly(rs);
    // A half-written set of curve rows is not kept: the diagram keeps its former rows.
    unit.reset();  // an unfinished savepoint is rolled back
    // If the throw came before the savepoint existed, unit is empty, the reset does nothing and
    // result is still -1.
    return result;
  }
}

void DiagrammeNeuSpeichern() {
  if (!OeffneBasisMDB(daoBasis, DBPath, BasisDBName, BasisOffen)) return;
  dao::Recordset rs;
  try {
    rs = daoBasis.OpenRecordset("diagramme", dao::dbOpenTable);
    // MoveFirst runs only when the table has rows.
    if (rs.RecordCount() > 0) {
      rs.MoveFirst();
      for (; !rs.Eof(); rs.MoveNext()) {
        vb::Variant name = rs.Fields("DName").Value();
        // Null and empty names are skipped, so those diagrams keep their DiaZuOrdnung rows as they
        // are.
        if (name.IsNull() || vb::CStr(name).empty()) continue;
        int32_t number = vb::CLng(rs.Fields("DSatzNr").Value());
        // A fresh DiagrammTyp for each row, so slots whose fields do not convert stay at 0 and get
        // no row, instead of taking the previous diagram's values.
        DiagrammTyp diagramm;
        if (DiagrammLaden(number, diagramm) == 0) {
          vb::Variant saveNumber = vb::Variant::Long(number);
          // The save result is ignored; the loop moves to the next diagram whether it returned 0,
          // -1 or -2.
          DiagrammSpeichern(saveNumber, diagramm);
        }
      }
    }
    rs.Close();
  } catch (const std::exception& error) {
    // An error while stepping through the table ends the whole conversion; diagrams saved before
    // it keep their new rows.
    LetzterFehler = error.what();
    CloseQuietly(rs);
  }
}

}  // namespace orvo
