#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/acquisition/record_answers.h"
#include "orvomaster/acquisition/station_readout_lines.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/db/recordset.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"

// The replies of one memory file of a central station as every reader of its positions takes
// them (the readout and the gap fill): each reply is judged by record_answers.h (a number for
// every value of the file the reply holds before its check field), a refused one is logged and
// asked again, and a reply holding fewer values than the file entry names is stored with those,
// the other columns left empty, which one line per file says. The stations whose rows an INSERT
// of their own writes ("Z2519", "Z2520") store every value the reply holds, up to their
// inputs, whatever the entry names (their switching actions as every station's).
namespace orvo {

class StationReplies {
 public:
  // What ReadJudged gives for a position whose answers were refused every time; the station
  // read gives it too for a position without a record (station time 0).
  static constexpr int32_t kPassedOver = -3;

  // The replies of list entry `datei` of `station` over its open link; refusals are written to
  // `grid` and the daily log. All references must outlive the object.
  StationReplies(platform::net::Winsock& tcp, platform::serial::SerialPort& comm, TolvTyp& station,
                 int32_t datei, ReadoutLines& grid);

  // One read of `position` (up to three requests), not judged: its answer and station time.
  int32_t Read(int32_t position, std::string& reply, int32_t& tm);
  // One read whose answer is judged: a refused answer is logged and asked again; after
  // RecordAnswers::kMostRefusals refusals the position is passed over (kPassedOver,
  // `passed_over` set, `tm` 0). Otherwise the read's own result.
  int32_t ReadJudged(int32_t position, std::string& reply, int32_t& tm, bool& passed_over);
  // Why the first answer of the position ReadJudged passed over last was refused, as its line
  // gives it after the station's name ("" while none was passed over).
  const std::string& PassedOverReason() const { return passed_over_reason_; }
  // Stores the reply ReadJudged took last into `recordset` with `offset` seconds added to its
  // time, with as many values as it holds (RecordAnswers::Store).
  AnswerVerdict Store(platform::db::Recordset& recordset, const std::string& reply, double offset);
  // A line led by the station's name, in the grid and in the daily log.
  void Refused(const std::string& text);
  // Why the store refused `reply` stored with `offset` seconds (Store gave kRefused): a time
  // more than an hour ahead of the PC clock, record number 0 or outside the Long range.
  std::string StoreRefusal(const std::string& reply, double offset) const;

 private:
  // Every value of the file a number (the switching actions, whose records the store widens to
  // 8 values, are not counted); the reply names its own position, so the times of events are
  // not judged against each other.
  static RecordAnswerRules Rules(const TolvTyp& station, int32_t datei);

  platform::net::Winsock& tcp_;
  platform::serial::SerialPort& comm_;
  TolvTyp& station_;
  const int32_t datei_;
  ReadoutLines& grid_;
  const RecordAnswerRules rules_;
  RecordAnswers answers_;
  bool fewer_told_ = false;
  std::string passed_over_reason_;
};

}  // namespace orvo
