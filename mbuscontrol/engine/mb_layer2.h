// Layer 2 of the M-Bus engine: the link layer (frames after EN 13757-2) on top of one MBLayer1.
//
// Its receiving side classifies what layer 1 received after a request: it removes the echo of
// the request, unwraps the envelopes a central unit puts around frames, checks acknowledge,
// short, control, long and extended long frames, decrypts wireless telegrams carried in long
// frames and returns a receive code (link_receive.h). Its sending side builds the acknowledge,
// short, control, long and extended long frames into layer 1's send buffer and starts the
// transmission; the frame count bit (FCB) of every primary address is merged into the C field
// through FCBitHandling.
#ifndef MBUSCONTROL_ENGINE_MB_LAYER2_H_
#define MBUSCONTROL_ENGINE_MB_LAYER2_H_

#include <cstdint>
#include <string>
#include <vector>

#include "mbuscontrol/engine/fcb_state.h"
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
  // update of the FCB tables in `fcbState`. kind 0 SND_NKE (resets the address, all for 255),
  // 1 SND_UD class, 2 REQ_UD class, 3 selection by secondary address, 255 undo of the last kind 1
  // or 2 call (so that a frame without a valid answer is repeated with the same FCB).
  unsigned char FCBitHandling(unsigned char A, unsigned char kind);

  // The Send members return 1 when layer 1 started the transmission and 0 when it refused
  // (a transmission still active, no port, no slot). A frame that would not fit the send buffer
  // (with the pass-through prefix when that is on), or a pass-through frame over 255 bytes, is
  // refused before anything changes, FCB state and `lastCField` included.

  // Listen only: nothing is sent, the next reception's answer time counts from now. Returns 1.
  int SendNothing();
  // Sends n bytes unchanged.
  int SendHex(const unsigned char* data, int n);
  // Sends the single character E5h.
  int SendE5();
  // Sends 10 C A CS 16.
  int SendShortFrame(unsigned char C, unsigned char A);
  // Sends 68 03 03 68 C A CI CS 16; selectFlag (or CI 52h/56h) marks a selection.
  int SendControlFrame(unsigned char C, unsigned char A, unsigned char CI, int selectFlag);
  // Sends n data bytes (0..FFF5h) in a long frame, from 253 bytes on in an extended long frame
  // with a two-byte length.
  int SendLongFrame(unsigned char C, unsigned char A, unsigned char CI, const unsigned char* data,
                    int n, int selectFlag);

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
  // a good block (in `ymodemBuffer` or the file) and returns a receive code 10..19 (ymodem.h).
  // A file download whose block 0 names no usable file ends with 14, as a CAN would.
  int YMODEMStoreAndTestBlock();
  // Ends the file of a transfer. A download's data go to a part file beside the target name;
  // with `keep` they are put on disk and the part is renamed over that name, otherwise (or when
  // that fails) the part is removed and an older file of the name stays as it was. An upload's
  // file is only closed. False when a kept download or the close failed.
  bool EndYmodemFile(bool keep);

  // Converts a received central-unit slave list into `slaveList` (51-character lines) and sets
  // `slaveListReady`; takes MBusLockResultList for the text.
  void PrepareHauszentraleSlaveList();

  uint8_t lastCField;            // C field of the last frame built; 255 after a raw send
  MBLayer1 layer1;               // the serial layer
  int32_t serviceReplyExpected;  // an unrecognised ESC reply counts as a service reply (code 2)
  MBFcbState ownFcbState;        // the FCB state of a layer outside a channel
  MBFcbState* fcbState;          // the FCB state in use: `ownFcbState` or the owning channel's
  // The prepared slave-list text of a search or a central unit (empty: none); a channel guards
  // it with MBusLockResultList.
  std::string slaveList;
  int32_t slaveListReady = 0;  // the central unit's slave list was prepared from an answer
  // Bytes of the last classified reception (after echo and envelopes) at the start of
  // layer1.receiveBuffer; what a text answer is echoed from.
  int32_t receivedLength = 0;

  // A YMODEM transfer or memory download (ymodem.h), kept by the listen thread.
  std::vector<unsigned char> ymodemBuffer;  // memory image, or the block to send
  int32_t ymodemBufferPos = 0;              // image bytes stored; 1 marks an upload
  int32_t ymodemBlockNumber = 0;            // next expected block; the record-line counter
  int32_t ymodemState = 0;
  int32_t ymodemErrorCount = 0;
  // Empty for a memory download; the target folder until block 0 names the file, then its
  // path; the file to send for an upload.
  std::string ymodemFileName;
  int64_t ymodemFileBytes = 0;
  int64_t ymodemFileSize = 0;
  int ymodemFile = -1;  // descriptor of the open file, -1 when none
  // The part file a download writes until it is renamed over `ymodemFileName`; empty when none.
  std::string ymodemPartName;

 private:
  // The C field after the FCB step for its class; kSndUd is the kind for SND_UD codes.
  unsigned char ClassifyC(unsigned char C, unsigned char A, unsigned char kSndUd);
  // True when a frame of n bytes fits layer 1's send buffer as it will be sent.
  bool FrameFits(int n) const;
};

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_MB_LAYER2_H_
