#include "platform/ui/unattended.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>

#include "platform/ui/application.h"

namespace platform::ui {
namespace {

std::atomic<bool> unattended_run{false};

// The unattended chains open on this thread; 0 while an event pump serves events inside one.
thread_local int chain_depth = 0;

// The hook is installed once by the program but may be replaced by tests; calls take a copy so
// that a hook may itself replace the hook.
std::mutex hook_mutex;
MessageLogHook& Hook() {
  static MessageLogHook hook;
  return hook;
}

}  // namespace

void SetUnattended(bool unattended) { unattended_run = unattended; }

bool IsUnattended() { return unattended_run || chain_depth > 0; }

UnattendedChain::UnattendedChain() { ++chain_depth; }

UnattendedChain::~UnattendedChain() { --chain_depth; }

bool InUnattendedChain() { return chain_depth > 0; }

ChainMarkLifted::ChainMarkLifted() : depth_(chain_depth) { chain_depth = 0; }

ChainMarkLifted::~ChainMarkLifted() { chain_depth = depth_; }

bool ShowsDialogs() { return !IsUnattended() && !IsHeadless(); }

void SetMessageLogHook(MessageLogHook hook) {
  std::lock_guard<std::mutex> lock(hook_mutex);
  Hook() = std::move(hook);
}

void WriteMessageLog(const std::string& line, bool to_stderr) {
  MessageLogHook hook;
  {
    std::lock_guard<std::mutex> lock(hook_mutex);
    hook = Hook();
  }
  if (hook) hook(line);
  if (to_stderr) std::fprintf(stderr, "%s\n", line.c_str());
}

std::string OneLine(const std::string& text) {
  std::string line;
  line.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      line += c;
      continue;
    }
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    line += " / ";
  }
  return line;
}

}  // namespace platform::ui
