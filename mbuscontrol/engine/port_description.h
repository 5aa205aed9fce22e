// The port description text of a channel: the command text of port jobs in the telegram log,
// and the words the script parser reads back.
#ifndef MBUSCONTROL_ENGINE_PORT_DESCRIPTION_H_
#define MBUSCONTROL_ENGINE_PORT_DESCRIPTION_H_

#include <string>

#include "mbuscontrol/engine/port_settings.h"

namespace mbus {

// "0||COM2,2400,8,1,E,RTS_Reset,DTR_Reset,TA=330,TO=50,TB=4,PartWait,Retries=3,DT=11,HS=0|" for
// mode 0; any other mode begins "2||COM".
std::string PortDescriptionText(const MBPortSettings& settings, int mode);

// The settings of a new channel: COM2, 2400 8E1, TA 330, TO 50, TB 4, PartWait, DT 11, 3 retries.
MBPortSettings DefaultPortSettings();

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_PORT_DESCRIPTION_H_
