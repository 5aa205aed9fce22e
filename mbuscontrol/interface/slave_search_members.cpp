// The slave search members of the current channel: the searches by primary address, by
// secondary-address masks and by identification range run as scripts of search jobs on the
// channel's script thread; the retrieve members return the prepared slave-list text that a
// search end (or a central unit's list) leaves in the layer object.
#include <cstdint>
#include <string>
#include <vector>

#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/engine/slave_list_line.h"
#include "mbuscontrol/interface/channel_fields.h"
#include "mbuscontrol/interface/control_state.h"
#include "mbuscontrol/interface/member_call.h"
#include "mbuscontrol/interface/script_parser.h"
#include "mbuscontrol/interface/script_start.h"
#include "mbuscontrol/interface/text_helpers.h"

namespace mbus {
namespace {

// The kinds in bits 16 to 19 of SearchMode.
constexpr int32_t kFabricationNumber = 0x10000;
constexpr int32_t kCustomerNumber = 0x20000;
constexpr int32_t kPrimaryAddress = 0x40000;

// The CI of the selection telegrams of a search mode's low byte.
int32_t SelectionCI(int32_t searchMode) {
  switch (searchMode & 0xFF) {
    case 1:
      return 0x56;
    case 2:
      return 0x51;
    case 3:
      return 0x55;
    default:
      return 0x52;
  }
}

void ResetRepeatCounter(MBChannel& channel) { channel.searchRepeatCounter = 0; }

// Starts a search of `first` (the search job), then the REQ_UD2 step at `askAddress`, then the
// end of a secondary search when `withEnd` is set.
void StartSearch(std::unique_ptr<MBChannelJob> first, int32_t askAddress, bool withEnd) {
  MBChannel* channel = CurrentChannel();
  if (channel == nullptr || channel->stepNumber != 0) return;
  ScriptJobs jobs;
  jobs.push_back(std::move(first));
  jobs.push_back(NewJob(9000, askAddress));
  if (withEnd) jobs.push_back(NewJob(9001, 0));
  StartChannelScript(*channel, std::move(jobs), ResetRepeatCounter);
}

void SCRSlaveSearchPrimary(const MemberArgs&, MemberResult*) {
  StartSearch(NewJob(9005, 0), 0, false);
}

void SearchSecondary(int32_t searchMode) {
  const int32_t kind = searchMode & 0xF0000;
  const char* mask = "0FFFFFFFFFFFFFFF";
  if (kind & (kFabricationNumber | kCustomerNumber)) {
    mask = "0FFFFFFFFFFFFFFFFFFFFFFF";
  } else if (kind & kPrimaryAddress) {
    mask = "0FFFFFFFFFFFFFFF00";
  }
  const int32_t code = kind == kCustomerNumber ? 9007 : 9006;
  StartSearch(NewJob(code, SelectionCI(searchMode), mask), 253, true);
}

void SCRSlaveSearchSecondary(const MemberArgs& args, MemberResult*) {
  SearchSecondary(args[0].number);
}
void SCRSlaveSearchSecondaryFab(const MemberArgs& args, MemberResult*) {
  SearchSecondary(args[0].number | kFabricationNumber);
}
void SCRSlaveSearchSecondaryCustom(const MemberArgs& args, MemberResult*) {
  SearchSecondary(args[0].number | kCustomerNumber);
}
void SCRSlaveSearchSecondaryPrim(const MemberArgs& args, MemberResult*) {
  SearchSecondary(args[0].number | kPrimaryAddress);
}

// A mask part of the range search: the hexadecimal pairs among the first 50 characters as
// upper-case digits, filled with "F" and cut to `width`.
std::string MaskPart(const MemberArg& arg, std::size_t width) {
  const std::vector<unsigned char> bytes = ReadHexBytes(LowBytes(arg.text, 50));
  std::string part = BytesToHexAsc(bytes.data(), bytes.size());
  part.resize(width, 'F');
  return part;
}

void SCRSlaveSearchSecondarySpecial(const MemberArgs& args, MemberResult*) {
  const std::string tail = MaskPart(args[3], 4) + MaskPart(args[4], 2) + MaskPart(args[5], 2);
  auto job = NewJob(9008, SelectionCI(args[0].number), MaskPart(args[1], 8) + tail);
  job->data2 = MaskPart(args[2], 8) + tail;
  StartSearch(std::move(job), 253, true);
}

void SCRSlaveSearchCurAddress(const MemberArgs&, MemberResult* result) {
  MBChannel* channel = CurrentChannel();
  if (channel == nullptr) return;
  MBusLockGuard lock(MBusLockJobQueue);
  if (channel->stepNumber == 0 || channel->jobQueue.empty()) return;
  const MBChannelJob& job = *channel->jobQueue.front();
  if (job.code == 9005 && job.parameter >= 0 && job.parameter <= 255) {
    result->text = ByteToDecAsc(static_cast<unsigned char>(job.parameter));
  } else if (job.code >= 9006 && job.code <= 9008 && !job.data.empty() && job.data.size() <= 31) {
    result->text = job.data;
  }
}

// A copy of the layer's prepared slave-list text, taken under the locks that every writer of
// the text holds (the layer first, so that the layer object is not replaced meanwhile); the
// service-reply flag of the layer is cleared on the way.
std::string SlaveListCopy() {
  MBChannel* channel = CurrentChannel();
  if (channel == nullptr) return {};
  MBusLockGuard layerLock(MBusLockLayer);
  if (channel->layer == nullptr) return {};
  channel->layer->layer2.serviceReplyExpected = 0;
  MBusLockGuard listLock(MBusLockResultList);
  return channel->layer->layer2.slaveList;
}

void RetrieveDec(const MemberArgs&, MemberResult* result) { result->text = SlaveListCopy(); }
void RetrieveHex(const MemberArgs&, MemberResult* result) {
  result->text = SlaveListHexForm(SlaveListCopy());
}
void RetrieveDecBlock(const MemberArgs& args, MemberResult* result) {
  result->text = SlaveListBlock(SlaveListCopy(), args[0].number);
}
void RetrieveHexBlock(const MemberArgs& args, MemberResult* result) {
  result->text = SlaveListBlock(SlaveListHexForm(SlaveListCopy()), args[0].number);
}
// The puts take no value; they only clear the service-reply flag.
void RetrievePut(const MemberArgs&, MemberResult*) { SlaveListCopy(); }

bool SearchDelay(MBChannel&, int32_t v) { return v >= 0 && v <= 10000; }
bool SearchTries(MBChannel&, int32_t v) { return v >= 1 && v <= 50; }

}  // namespace

const std::vector<MemberBinding>& SlaveSearchMembers() {
  using C = MBChannel;
  static const std::vector<MemberBinding> bindings = {
      {"SCRSlaveSearchPrimary", MemberKind::kMethod, SCRSlaveSearchPrimary},
      {"SCRSlaveSearchSecondary", MemberKind::kMethod, SCRSlaveSearchSecondary},
      {"SCRSlaveSearchSecondaryFab", MemberKind::kMethod, SCRSlaveSearchSecondaryFab},
      {"SCRSlaveSearchSecondaryCustom", MemberKind::kMethod, SCRSlaveSearchSecondaryCustom},
      {"SCRSlaveSearchSecondaryPrim", MemberKind::kMethod, SCRSlaveSearchSecondaryPrim},
      {"SCRSlaveSearchSecondarySpecial", MemberKind::kMethod, SCRSlaveSearchSecondarySpecial},
      {"SCRSlaveSearchCurAddress", MemberKind::kGet, SCRSlaveSearchCurAddress},
      {"SCRSlaveSearchDelay", MemberKind::kGet, ChannelFieldGet<&C::SCRSlaveSearchDelay>},
      {"SCRSlaveSearchDelay", MemberKind::kPut,
       ChannelFieldPut<&C::SCRSlaveSearchDelay, SearchDelay>},
      {"SCRSlaveSearchTimeoutRetries", MemberKind::kGet,
       ChannelFieldGet<&C::SCRSlaveSearchTimeoutRetries>},
      {"SCRSlaveSearchTimeoutRetries", MemberKind::kPut,
       ChannelFieldPut<&C::SCRSlaveSearchTimeoutRetries, SearchTries>},
      {"SCRSlaveSearchListWithErrorMessages", MemberKind::kGet,
       ChannelFieldGet<&C::SCRSlaveSearchListWithErrorMessages>},
      {"SCRSlaveSearchListWithErrorMessages", MemberKind::kPut,
       ChannelFieldPut<&C::SCRSlaveSearchListWithErrorMessages, AnyChannelValue>},
      // The SCR retrieve members are the SP1 members under a second name.
      {"SP1RetrieveSlaveListDec", MemberKind::kGet, RetrieveDec},
      {"SP1RetrieveSlaveListDec", MemberKind::kPut, RetrievePut},
      {"SP1RetrieveSlaveListHex", MemberKind::kGet, RetrieveHex},
      {"SP1RetrieveSlaveListHex", MemberKind::kPut, RetrievePut},
      {"SP1RetrieveSlaveListDec1", MemberKind::kGet, RetrieveDecBlock},
      {"SP1RetrieveSlaveListHex1", MemberKind::kGet, RetrieveHexBlock},
      {"SCRRetrieveSlaveListDec", MemberKind::kGet, RetrieveDec},
      {"SCRRetrieveSlaveListDec", MemberKind::kPut, RetrievePut},
      {"SCRRetrieveSlaveListHex", MemberKind::kGet, RetrieveHex},
      {"SCRRetrieveSlaveListHex", MemberKind::kPut, RetrievePut},
      {"SCRRetrieveSlaveListDec1", MemberKind::kGet, RetrieveDecBlock},
      {"SCRRetrieveSlaveListHex1", MemberKind::kGet, RetrieveHexBlock},
  };
  return bindings;
}

}  // namespace mbus
