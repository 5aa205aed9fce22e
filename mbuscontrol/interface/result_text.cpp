#include "mbuscontrol/interface/result_text.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace mbus {
namespace {

// A text lives in a block behind a header that holds the block's room for text.
constexpr std::size_t kHeader = alignof(std::max_align_t);
// The room of a small block, terminator included: every value and unit text fits.
constexpr std::size_t kSmallRoom = 48;

// The thread's kept small block, or nullptr; plain data in the static thread-local block, so
// that a getter reaches it without a call into the dynamic loader.
thread_local char* spare __attribute__((tls_model("initial-exec"))) = nullptr;

// Whether the thread may keep a block: 0 not yet (its end has not been arranged), 1 yes,
// 2 no longer (the thread is ending).
thread_local int spare_state __attribute__((tls_model("initial-exec"))) = 0;

// Frees the kept block when the thread ends.
struct SpareRelease {
  bool armed = false;
  ~SpareRelease() {
    std::free(spare);
    spare = nullptr;
    spare_state = 2;
  }
};

thread_local SpareRelease spare_release;

std::size_t RoomOf(const char* block) {
  std::size_t room = 0;
  std::memcpy(&room, block, sizeof room);
  return room;
}

}  // namespace

char* NewResultText(std::string_view text) {
  const std::size_t need = text.size() + 1;
  char* block = nullptr;
  if (need <= kSmallRoom && spare != nullptr) {
    block = spare;
    spare = nullptr;
  } else {
    const std::size_t room = need <= kSmallRoom ? kSmallRoom : need;
    block = static_cast<char*>(std::malloc(kHeader + room));
    if (block == nullptr) return nullptr;
    std::memcpy(block, &room, sizeof room);
  }
  char* out = block + kHeader;
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
  return out;
}

void FreeResultText(char* text) {
  if (text == nullptr) return;
  char* block = text - kHeader;
  if (spare == nullptr && spare_state != 2 && RoomOf(block) == kSmallRoom) {
    if (spare_state == 0) {
      spare_release.armed = true;  // the first touch arranges the release at the thread's end
      spare_state = 1;
    }
    spare = block;
    return;
  }
  std::free(block);
}

}  // namespace mbus
