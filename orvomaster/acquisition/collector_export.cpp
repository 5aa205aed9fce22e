/*
 * Exports nothing; the export always returns -1 and leaves its arguments untouched.
 */
#include "orvomaster/acquisition/collector_export.h"

namespace orvo {

int32_t ADO_Tolv_Export(platform::db::Connection&, const TolvTyp&) { return -1; }

}  // namespace orvo
