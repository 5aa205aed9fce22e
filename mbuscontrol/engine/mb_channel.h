// One M-Bus line of the control: its layer object and port settings, the last answer, the listen
// and script threads with their state, the job queue, the telegram log and the result list of a
// slave search.
//
// The control keeps one channel per channel index. Callers hold the locks of locks.h that a
// member names; fields marked atomic are shared between threads without a lock.
#ifndef MBUSCONTROL_ENGINE_MB_CHANNEL_H_
#define MBUSCONTROL_ENGINE_MB_CHANNEL_H_

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "mbuscontrol/engine/address_search.h"
#include "mbuscontrol/engine/fcb_state.h"
#include "mbuscontrol/engine/mb_layer7.h"
#include "mbuscontrol/engine/mb_telegram.h"
#include "mbuscontrol/engine/port_settings.h"
#include "mbuscontrol/engine/stored_walk.h"

namespace mbus {

// Largest answer the receive buffer keeps.
constexpr int kMBChannelReceiveMax = 65551;
// Length of a slave-list line of a search.
constexpr int kSlaveListLineLength = 51;
// Longest command text of a telegram-log entry.
constexpr int kMBCommandTextMax = 1023;

// One job of a script. The queue owns it with its buffers.
struct MBChannelJob {
  int32_t code = 0;
  int32_t parameter = 0;                         // address, COM port, count, CI ... by job
  int32_t parameter2 = 0;                        // job 7: 1 = data bytes logged in decimal
  std::unique_ptr<MBPortSettings> portSettings;  // jobs 0 and 2
  std::string data;   // bytes or text of the job (its length is the data length)
  std::string data2;  // the end mask of an identification search
  MBAddressWalk walk;  // the state of a secondary search
};

// One entry of the telegram log.
struct MBChannelLogEntry {
  int32_t result = 4;  // a receive code
  int32_t receivedSomething = 0;
  uint8_t longFrameType = 0;
  uint8_t C = 0, A = 0, CI = 0;
  std::string timeStamp;  // 14 digits: year, month, day, hour, minute, second (local time)
  std::string command;    // "<job code>|" and the job's fields, each closed by "|"
  std::string received;   // the received bytes
};

// The long-frame type a log entry gives an answer by its CI field: 0 for 73h, 2 for 77h, 3 for
// 76h, 1 for any other.
uint8_t LongFrameTypeOfCI(unsigned char ci);

// The command the listen thread works on: what it repeats and how. Guarded by the channel's
// command mutex, so that a new command never frees what a repeat still reads.
struct MBListenCommand {
  int32_t listenState = 0;
  int32_t repeatAddress = 0;
  int32_t sendLength = 0;
  std::vector<unsigned char> sendBuffer;
  // Frame bytes that the debug log shows as "**" (secret values): first position, count.
  int32_t logMaskStart = 0;
  int32_t logMaskCount = 0;
  uint64_t generation = 0;  // set by SetListenCommand: which command this is
};

// How the first frame of a command goes out: a short frame, a long frame with C 53h, the send
// buffer's bytes as they are, or nothing (listen only).
enum class MBSendKind { kShort, kLong, kHex, kNothing };

class MBChannel;

// The thread bodies of a channel (listen_thread.cpp, script_thread.cpp); both return 0.
int MBChannelListenThread(MBChannel* channel);
int MBChannelScriptThread(MBChannel* channel);

class MBChannel {
 public:
  // Builds the channel of `index`; a channel of 0..kMBusChannelCount-1 gets its listen thread.
  explicit MBChannel(int32_t index);
  // Stops the script thread, then the listen thread (both joined), and frees everything.
  virtual ~MBChannel();
  MBChannel(const MBChannel&) = delete;
  MBChannel& operator=(const MBChannel&) = delete;

  // Reopens the port with `settings` on a new layer (under MBusLockLayer) and writes the port
  // description into *text when given (mode 0 "0||COM...", else "2||COM..."). Returns the new
  // layer's openState; 1 without settings, 2 without a layer.
  int32_t OpenPort(std::string* text, const MBPortSettings* settings, int32_t mode);

  // Telegram log; the caller holds MBusLockLog. C, A, CI and the long-frame type keep their low
  // byte; in CompleteLogEntry -1 keeps the stored value of those six numbers.
  void AddLogEntry(const char* command, int32_t commandLength, const unsigned char* received,
                   int32_t receivedLength, int32_t result, int32_t C, int32_t A, int32_t CI,
                   int32_t longFrameType, int32_t receivedSomething);
  int32_t CompleteLogEntry(const char* command, int32_t commandLength,
                           const unsigned char* received, int32_t receivedLength, int32_t result,
                           int32_t C, int32_t A, int32_t CI, int32_t longFrameType,
                           int32_t receivedSomething);
  void ClearLog();
  // Empties the job queue (caller holds MBusLockJobQueue) and forgets the current job.
  void ClearJobQueue();
  // Empties the result list; with publish the lines become the layer's slave-list text first.
  // The caller holds MBusLockLayer (when publishing) and MBusLockResultList.
  void ClearResultList(int32_t publish);

  // Two hexadecimal characters as a byte; 0 (and byte 0) when either lies outside '0'..'f'.
  static int32_t HexAscToByte(const char* text, unsigned char* out);
  // The deadline rule of the 32-bit millisecond tick (deadline.h) against MBTickCount().
  int32_t TickDeadlineReached(uint32_t deadline);

  // One step of the running script (caller holds MBusLockJobQueue): milliseconds to sleep before
  // the next step, 0 when the script is over.
  int32_t ExecuteScriptStep();
  // Starts the script thread for the queue the caller filled (step number 1); joins the ended
  // one first. 1 when the script runs, else 0.
  int32_t StartScriptThread();

  // Mask stepping of the secondary searches: next 1 steps to the next value, 0 one wildcard
  // deeper. The search kind is the code of the search job (job 1 of the queue).
  void StepSecondaryMask(std::string& mask, int32_t length, int32_t next);
  void StepIdentMask(std::string& mask, int32_t length, int32_t next);
  // Steps one decimal digit ('0'..'8' up, '9' to 'F'): 1 when the stepping ends here.
  static int32_t StepDecimalDigit(char& c);

  // Hands a command to the listen thread: its state, repeat address and send buffer, swapped in
  // under the command mutex.
  void SetListenCommand(MBListenCommand command);
  // Wakes the listen thread for the command set before.
  void ResumeListenThread();
  // A copy of the listen command.
  MBListenCommand ListenCommand();
  // Replaces the listen command by the next step of the same sequence (a new listen state or
  // send buffer): unlike SetListenCommand it stays the same command, so its finish clears it.
  void ContinueListenCommand(MBListenCommand command);
  // Sleeps ms milliseconds; returns false at once when the channel stops.
  bool Sleep(int ms);
  // True while the channel has a listen thread.
  bool HasListenThread() const { return listenThread.joinable(); }

  // Starts a command: logs `text` (result `logResult`), hands `command` to the listen thread, marks
  // the answer pending (last receive code 4, nothing received) and sends the first frame under
  // MBusLockLayer: a short frame with C to the repeat address, a long frame with C 53h whose CI
  // leads the send buffer, the send buffer raw, or nothing. `passThrough` 0 or 1 sets the
  // layer-1 pass-through flag first, -1 leaves it. When the frame started the listen thread is
  // resumed and 1 returned; else 0 (the previous job result stays), also while layer 1 still
  // transmits the last frame.
  int32_t StartCommand(const std::string& text, MBListenCommand command, MBSendKind kind,
                       unsigned char C, int32_t selectFlag, int32_t passThrough,
                       int32_t logResult = 4);
  // A new layer object with the channel's modem settings and FCB state (caller holds
  // MBusLockLayer); the old one is deleted first, so that its port and slot are free.
  void RenewLayer();
  // Writes a telegram-log entry of a command with result `result` (caller holds nothing).
  void LogCommand(const std::string& text, int32_t result);

  friend int MBChannelListenThread(MBChannel* channel);
  friend int MBChannelScriptThread(MBChannel* channel);

  const int32_t channelIndex;
  MBFcbState fcb;  // FCB tables of the layer objects of this channel (under MBusLockLayer)

  // Under MBusLockLayer.
  std::unique_ptr<MBLayer7> layer;
  MBPortSettings currentSettings;
  MBPortSettings savedSettings;  // COMPort -1: nothing saved

  // The last answer.
  std::atomic<int32_t> lastReceiveCode{4};
  std::atomic<int32_t> longFrameType{255};
  std::atomic<int32_t> jobResult{4};  // 255 while the listen thread works on a command
  std::atomic<int32_t> answerC{0}, answerA{0}, answerCI{0};
  std::vector<unsigned char> receiveBuffer;  // under MBusLockTelegram
  int32_t receiveLength = 0;                 // under MBusLockTelegram
  std::atomic<int32_t> receivedSomething{0};
  std::atomic<int32_t> listenStopFlag{0};  // the channel stops: both threads end
  std::unique_ptr<MBTelegram> telegram;    // the decoded answer, under MBusLockTelegram
  std::atomic<int32_t> tryCounter{1};
  std::atomic<int32_t> listenBreakFlag{0};

  // Telegram log, under MBusLockLog.
  std::atomic<int32_t> LOGMaxEntries{0};
  std::vector<std::unique_ptr<MBChannelLogEntry>> log;
  MBStoredWalk storedWalk;  // the stored-telegram readout, under MBusLockLog

  // Script state; the queue and the current job under MBusLockJobQueue.
  std::vector<std::unique_ptr<MBChannelJob>> jobQueue;
  MBChannelJob* currentJob = nullptr;  // points into the queue
  std::atomic<int32_t> SCRSlaveSearchDelay{2000};
  std::atomic<int32_t> stepNumber{0};  // running job, 1 = first; 0 = no script
  std::atomic<int32_t> scriptBreakFlag{0};
  std::atomic<int32_t> SCRAutoBaudSNDUD{0};
  std::atomic<int32_t> SCRNoBaudChangeWhileConnected{1};
  std::atomic<int32_t> SCRComOpenTrial{600};
  std::atomic<int32_t> SCRMakeCallTrial{600};
  int32_t waitCounter = 0;
  int32_t waitUntilMinute = -1;
  std::atomic<int32_t> SCRAutoREQUD2on1F{50000};
  int32_t followUpCounter = 0;
  int32_t portOpenRetryCounter = 0;
  int32_t modemRetryCounter = 0;
  std::atomic<int32_t> SCRLineDelay{0};
  std::atomic<int32_t> SCRSlaveSearchListWithErrorMessages{0};
  std::atomic<int32_t> TELCommandNewLineCharacter{0};
  std::vector<std::string> resultList;  // slave-list lines, under MBusLockResultList
  std::atomic<int32_t> TELAdditionalTelegramTimeout{6000};
  std::atomic<int32_t> TELAdditionalTimeoutByte{5000};
  std::atomic<int32_t> TELConnectTimeout{60};
  std::atomic<int32_t> TELToneOrPulseDial{1};
  std::atomic<int32_t> TELMode{1};
  std::atomic<int32_t> SCRSlaveSearchTimeoutRetries{1};
  int32_t searchRepeatCounter = 0;

 private:
  // The executor's parts (job_executor.cpp, job_frames.cpp, address_search.cpp).
  int32_t ExecuteCurrentJob();
  int32_t Busy();
  int32_t EndScript(bool publish);
  int32_t PortJob(const MBChannelJob& job);
  int32_t FrameJob(const MBChannelJob& job);
  int32_t SearchAdvance(int32_t code);
  int32_t PrimarySearchEnd(MBChannelJob& job1);
  // Pick the job after a mask step: job 1 again, or job 3 (the search end). False when the
  // queue has no job 3 and the script was ended.
  bool MaskContinuation(MBChannelJob& job1);
  bool IdentContinuation(MBChannelJob& job1);
  bool ChooseSearchEnd();
  void AppendResultLine(const std::string& line);
  // Appends the slave-list line of a slave found, unless the list holds it already.
  void AppendSlaveLine(const std::string& line);
  // Notes the meter read out at `mask` (its address as MeterAddress gives it) for the walk.
  void NoteMeterHeard(const std::string& mask, const std::string& address);
  // Appends the error lines of the masks that no selection could split, when they are asked for.
  void AppendErrorLines(const std::vector<std::string>& masks);
  // Executes the current job now, or after a sleep of delayMs at the next step.
  int32_t ExecuteAfter(int32_t delayMs);
  // The code of job 1 of the queue (the search job), 0 without one.
  int32_t SearchKind() const;
  // The listen thread's parts (listen_thread.cpp).
  void ListenLoop();
  // Stores the result of the command, clears its fields and waits for the next command.
  // `handled` counts the resumes the thread has taken up; `generation` is the command's.
  void FinishCommand(int32_t result, uint64_t& handled, uint64_t generation);
  void RunScript();

  std::mutex commandMutex_;  // guards command_ (a leaf: no other lock is taken under it)
  MBListenCommand command_;
  uint64_t commandGeneration_ = 0;

  // Wakes sleeps and the idle listen thread; guards resumes_ and the result a command ends with.
  std::mutex threadMutex_;
  std::condition_variable threadCv_;
  uint64_t resumes_ = 0;  // commands handed to the listen thread so far
  std::thread listenThread;
  std::thread scriptThread;
  // The current job runs at the next step, after the script thread slept outside the job-queue
  // lock (the pause before a pass-through frame, the pause after a search collision).
  bool executePending_ = false;
  bool passThroughDelayDone_ = false;  // the pause before the pass-through frame has passed
};

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_MB_CHANNEL_H_
