#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/peers/mbus_line.h"
#include "tests/peers/peer_device.h"

namespace peers {

// How the central unit wraps a slave's answer to a pass-through frame.
enum class CentralEnvelope {
  kLength,     // 16h L, the answer
  kEscLength,  // 1Bh 16h L, the answer
  kHeader14,   // 14h and two bytes, the answer, a trailer byte 00h
  kHeader15,   // 15h and nine bytes, the answer, CR LF
};

// What the unit's YMODEM sender does wrong, each once, at the data block of that number
// (1 = the first block after block 0); 0 is no fault.
struct CentralYmodemFaults {
  int badCrcAt = 0;  // the block goes out with a wrong CRC
  int silentAt = 0;  // the block is not sent at all
  int cancelAt = 0;  // CAN CAN instead of the block
};

// What an upload delivered to the unit's YMODEM receiver.
struct CentralUpload {
  std::string name;          // from block 0
  long long announced = -1;  // size from block 0
  std::string data;          // the data blocks as received, padding included
  std::vector<int> blocks;   // block numbers in the order they were taken
  bool ended = false;        // EOT acknowledged
};

// A central unit on an M-Bus line that stores its slaves' data, reached through its service
// protocol over a pseudo-terminal: the open sequence 08h 08h 08h and ESC ESC ESC commands are
// answered with an ESC-led acknowledgement; ESC 20h with its slave list; pass-through frames
// (ESC ESC ESC 16h L frame) go to the M-Bus line behind it and its answer comes back in the
// chosen envelope; ESC 13h makes it send 13h and then its memory image by YMODEM. It can also
// offer a file by YMODEM, take an upload, and send a record download (START, 48-byte lines,
// ENDE, each expected back with LF).
class CentralUnit : public PeerDevice {
 public:
  CentralUnit();

  void Receive(std::string_view bytes, PeerClock::time_point now, Sink& sink) override;
  void LineDropped() override;

  // The slaves behind the unit.
  MBusLine& Slaves() { return *slaves_; }
  void SetEnvelope(CentralEnvelope envelope);
  // Entry texts of the slave list (22 characters or more each).
  void SetSlaveList(std::vector<std::string> entries);
  void SetImage(std::string image);
  void SetYmodemFaults(const CentralYmodemFaults& faults);
  // Paces the sender's blocks to `baud` (11 bits a byte): each goes out whole once its time on
  // the line has passed, after a short turnaround; 0 sends each block at once after the usual
  // reply delay.
  void SetPacing(int baud);
  // The unit sends `name` by YMODEM once the control asks with "C".
  void OfferFile(std::string name, std::string data);
  // After its answer to the next command the unit becomes a YMODEM receiver asking with "C".
  void ArmUpload();
  CentralUpload Upload();
  // After its answer to the next command the unit starts a record download of `lines`, each
  // sent with a CR added (47 characters make the 48-byte line the control parses).
  void ArmRecordDownload(std::vector<std::string> lines);
  // Everything the control sent back during the record download, in order.
  std::vector<std::string> RecordEchoes();
  // The texts of the login commands heard.
  std::vector<std::string> Logins();
  // The command bytes of the ESC commands heard, in order (08h for the open).
  std::vector<unsigned char> Commands();

 private:
  enum class Mode { kCommands, kSending, kReceiving, kRecords };
  // Takes the complete commands off the buffer; false when one is incomplete.
  bool TakeCommand(Sink& sink);
  void Acknowledge(unsigned char code, Sink& sink);
  void AfterAnswer(Sink& sink);
  void PassThrough(const std::string& frame, Sink& sink);
  void TakeSenderAnswer(Sink& sink);
  void SendCurrentBlock(Sink& sink);
  void SendBlock(const std::string& block, Sink& sink);
  void TakeUploadBlock(Sink& sink);
  void TakeRecordEcho(Sink& sink);

  std::mutex mutex_;
  std::shared_ptr<MBusLine> slaves_;
  CentralEnvelope envelope_ = CentralEnvelope::kLength;
  std::vector<std::string> slaveList_;
  std::string image_;
  CentralYmodemFaults faults_;
  int pacingBaud_ = 0;
  Mode mode_ = Mode::kCommands;
  std::string buffer_;
  // The sender: file name, data and the number of the block last sent (-1 none yet).
  std::string sendName_;
  std::string sendData_;
  int sentBlock_ = -1;
  bool offered_ = false;
  bool armUpload_ = false;
  CentralUpload upload_;
  bool armRecords_ = false;
  std::vector<std::string> records_;
  size_t nextRecord_ = 0;
  std::vector<std::string> recordEchoes_;
  std::vector<std::string> logins_;
  std::vector<unsigned char> commands_;
};

// CRC-16 of YMODEM (polynomial 1021h, initial 0), computed bit by bit.
unsigned YmodemCheck(const std::string& data);

}  // namespace peers
