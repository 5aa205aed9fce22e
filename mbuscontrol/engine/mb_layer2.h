// Layer 2 of the M-Bus engine: the link layer (frames after EN 13757-2) on top of one MBLayer1.
//
// Its receiving side classifies what layer 1 received after a request: it removes the echo of
// the request, unwraps the envelopes a central unit puts around frames, checks acknowledge,
// short, control, long and extended long frames, decrypts wireless telegrams carried in long
// frames and returns a receive code (link_receive.h). It also keeps the frame count bit (FCB) of
// every primary address through FCBitHandling.
#ifndef MBUSCONTROL_ENGINE_MB_LAYER2_H_
#define MBUSCONTROL_ENGINE_MB_LAYER2_H_

#include <cstdint>

#include "mbuscontrol/engine/mb_layer1.h"

namespace mbus {

// The link layer. Public fields, no base class; the destructor is its only virtual operation.
// Operations report failures through the fields of `layer1` (`errorFlags`).
class MBLayer2 {
 public:
  MBLayer2();
  virtual ~MBLayer2();
  MBLayer2(const MBLayer2&) = delete;
  MBLayer2& operator=(const MBLayer2&) = delete;

  // FCB/FCV bits (0, 10h or 30h) to merge into the C field of a frame to address A, and the
  // update of the current channel's FCB tables. kind 0 SND_NKE (resets the address, all for 255),
  // 1 SND_UD class, 2 REQ_UD class, 3 selection by secondary address, 255 undo of the last kind 1
  // or 2 call (so that a frame without a valid answer is repeated with the same FCB).
  unsigned char FCBitHandling(unsigned char A, unsigned char kind);

  // Classifies the last reception of layer 1 and returns its receive code (link_receive.h).
  // On return *data points at the (unwrapped, decrypted) frame at the start of
  // layer1.receiveBuffer and *len holds its byte count; C, A and CI are the frame's fields or 0.
  // *receivedSomething is set to 1 when bytes were there to classify and left alone otherwise.
  // All pointers must be valid.
  int ReceiveTelegram(unsigned char* C, unsigned char* A, unsigned char* CI, unsigned char** data,
                      int* len, int* receivedSomething);

  // Removes the echo of the last request (layer1.sendBuffer) from the start of the reception,
  // as layer1.echoOption says: 1 the whole request, 2 its last two or more bytes.
  void RemoveEcho();

  // Decrypt a wireless telegram carried in the received long frame in place (DES-CBC or the
  // keyless descrambler; PRIOS key stream), see wireless_decrypt.h. They may change
  // layer1.receivedCount. A frame that does not qualify is left untouched.
  void DESCheckAndDecryptRadioTelegram();
  void PRIOSCheckAndDecryptRadioTelegram();

  // Judges the received bytes as a YMODEM answer or block while layer1.ymodemMode is set, stores
  // a good block and returns a receive code 10..19. Not built yet: it reports 15 (bad or
  // unexpected) and stores nothing.
  int YMODEMStoreAndTestBlock();

  // Converts a received central-unit slave list into the layer's slave-list text. Not built yet:
  // it does nothing.
  void PrepareHauszentraleSlaveList();

  MBLayer1 layer1;               // the serial layer
  int32_t serviceReplyExpected;  // an unrecognised ESC reply counts as a service reply (code 2)
};

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_MB_LAYER2_H_
