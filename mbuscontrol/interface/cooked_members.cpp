// The eight cooked-text members of the channel's last answer: the link-layer fields and the
// decoded answer in one text (cooked_text.h). They format whatever decoded answer the channel
// holds, also after a request that got no answer (the receive code then says 004), and give the
// empty text before the first answer and while the receive code is 255.
#include <mutex>

#include "mbuscontrol/interface/control_state.h"
#include "mbuscontrol/interface/cooked_text.h"
#include "mbuscontrol/interface/member_call.h"

namespace mbus {
namespace {

constexpr int32_t kReceiveBusy = 255;

void RetrieveCooked(MemberResult* result, bool decimal, CookedVariant variant) {
  MBChannel* channel = CurrentChannel();
  if (channel == nullptr) return;
  const LinkFields link = ChannelLinkFields(*channel);
  // The answer is formatted under the lock its writers take, so it is neither replaced nor
  // freed meanwhile.
  MBusLockGuard lock(MBusLockTelegram);
  if (link.receiveCode == kReceiveBusy || channel->telegram == nullptr) return;
  result->text = CookedText(link, *channel->telegram, decimal, variant);
}

void APPRetrieveCookedDataDec(const MemberArgs&, MemberResult* result) {
  RetrieveCooked(result, true, CookedVariant::kBase);
}
void APPRetrieveCookedDataHex(const MemberArgs&, MemberResult* result) {
  RetrieveCooked(result, false, CookedVariant::kBase);
}
void APPRetrieveCookedDataDec2(const MemberArgs&, MemberResult* result) {
  RetrieveCooked(result, true, CookedVariant::kCodes);
}
void APPRetrieveCookedDataHex2(const MemberArgs&, MemberResult* result) {
  RetrieveCooked(result, false, CookedVariant::kCodes);
}
void APPRetrieveCookedDataDec3(const MemberArgs&, MemberResult* result) {
  RetrieveCooked(result, true, CookedVariant::kCodesAndText);
}
void APPRetrieveCookedDataHex3(const MemberArgs&, MemberResult* result) {
  RetrieveCooked(result, false, CookedVariant::kCodesAndText);
}
void APPRetrieveCookedDataDec4(const MemberArgs&, MemberResult* result) {
  RetrieveCooked(result, true, CookedVariant::kScaled);
}
void APPRetrieveCookedDataHex4(const MemberArgs&, MemberResult* result) {
  RetrieveCooked(result, false, CookedVariant::kScaled);
}

}  // namespace

const std::vector<MemberBinding>& CookedMembers() {
  static const std::vector<MemberBinding> bindings = {
      {"APPRetrieveCookedDataDec", MemberKind::kGet, APPRetrieveCookedDataDec},
      {"APPRetrieveCookedDataHex", MemberKind::kGet, APPRetrieveCookedDataHex},
      {"APPRetrieveCookedDataDec2", MemberKind::kGet, APPRetrieveCookedDataDec2},
      {"APPRetrieveCookedDataHex2", MemberKind::kGet, APPRetrieveCookedDataHex2},
      {"APPRetrieveCookedDataDec3", MemberKind::kGet, APPRetrieveCookedDataDec3},
      {"APPRetrieveCookedDataHex3", MemberKind::kGet, APPRetrieveCookedDataHex3},
      {"APPRetrieveCookedDataDec4", MemberKind::kGet, APPRetrieveCookedDataDec4},
      {"APPRetrieveCookedDataHex4", MemberKind::kGet, APPRetrieveCookedDataHex4},
  };
  return bindings;
}

}  // namespace mbus
