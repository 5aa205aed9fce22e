#include "platform/db/chunked_array.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace platform::db {

namespace {
constexpr size_t kHugePage = size_t{2} << 20;
}  // namespace

void* AllocateChunk(size_t bytes) {
  void* chunk = nullptr;
  if (bytes >= kHugePage && bytes % kHugePage == 0) {
    chunk = std::aligned_alloc(kHugePage, bytes);
    // Only a hint: where the system has no huge pages the chunk is ordinary memory.
    if (chunk) madvise(chunk, bytes, MADV_HUGEPAGE);
  } else {
    chunk = std::malloc(bytes);
  }
  if (!chunk) throw std::bad_alloc();
  return chunk;
}

void ChunkFree::operator()(void* chunk) const { std::free(chunk); }

}  // namespace platform::db
