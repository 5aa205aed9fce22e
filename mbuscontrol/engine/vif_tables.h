#ifndef MBUSCONTROL_ENGINE_VIF_TABLES_H_
#define MBUSCONTROL_ENGINE_VIF_TABLES_H_

#include "mbuscontrol/engine/text_table.h"

namespace mbus {

// Texts of the value information codes of EN 13757-3, one row per code. English texts
// carry the code's decimal factor right before the unit in brackets ("Energy 100 [Wh]");
// the multiplier check reads that from column 0.

// Primary VIF, row = VIF & 7Fh (128 rows, width 40).
extern TextTable MBL7_VIFVar;
// Extension table after VIF FBh, row = first VIFE & 7Fh (128 rows, width 55).
extern TextTable MBL7_VIFVarFB;
// Extension table after VIF FDh, row = first VIFE & 7Fh (128 rows, width 45).
extern TextTable MBL7_VIFVarFD;
// Combinable VIFEs, row = VIFE & 7Fh (128 rows, width 55).
extern TextTable MBL7_VIFEVar;
// Actions of VIFE 00h..1Fh sent by the master (32 rows, width 40).
extern TextTable MBL7_VIFEVarAction;

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_VIF_TABLES_H_
