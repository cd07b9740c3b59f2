#include "frontend/large_blocks.h"

#include <algorithm>
#include <mutex>
#include <vector>
#include <cstdint>
#include <cstring>

#include <SDL.h>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define FARM_MAPPED_BLOCKS 1
#endif

namespace farm::large_blocks {

namespace {

// In front of every block: where its memory starts, how much was mapped (0: SDL's own),
// and the size asked for.
struct alignas(16) Header {
  void* base;
  std::size_t mapped;
  std::size_t size;
  std::size_t room;  // of a mapped block: the bytes it can hold
};

Header* headerOf(void* block) { return static_cast<Header*>(block) - 1; }
void* blockAfter(Header* header) { return header + 1; }

SDL_malloc_func sdlMalloc;
SDL_calloc_func sdlCalloc;
SDL_realloc_func sdlRealloc;
SDL_free_func sdlFree;

void* small(void* base, std::size_t size) {
  if (!base) return nullptr;
  auto* header = static_cast<Header*>(base);
  *header = {base, 0, size, size};
  return blockAfter(header);
}

#ifdef FARM_MAPPED_BLOCKS
constexpr std::size_t kPage = 4096;

std::size_t pagesFor(std::size_t bytes) { return (bytes + kPage - 1) & ~(kPage - 1); }

// Every page of a fresh range given its memory now; written over where the kernel cannot
// (before Linux 5.14). A megabyte at a time: the kernel holds the process's map for the call,
// and another thread's mmap or munmap (a texture freed at a scene change) waits for it.
void faultIn(void* start, std::size_t size) {
  constexpr std::size_t kSlice = std::size_t(1) << 20;
  auto* bytes = static_cast<char*>(start);
  for (std::size_t at = 0; at < size; at += kSlice) {
    const std::size_t slice = std::min(kSlice, size - at);
    if (madvise(bytes + at, slice, MADV_POPULATE_WRITE) != 0) std::memset(bytes + at, 0, slice);
  }
}

// Small pages only. Where memory freed in large blocks goes back to a virtual machine's host
// (free page reporting), a fresh 2 MB page faults on the host too: 32 MB took 77-138 ms in huge
// pages and a steady 17-24 ms in 4 KB ones. Huge ones saved only where freed a moment before.
void* mapPages(std::size_t length) {
  void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) return nullptr;
  madvise(base, length, MADV_NOHUGEPAGE);
  return base;
}

// Freed mappings kept for the next blocks of about their size, up to kMostKept bytes: a
// scene's background is the size of the last one's, and pages already faulted in cost
// nothing to use again.
class Kept {
 public:
  static constexpr std::size_t kMostKept = std::size_t(32) << 20;

  Header* take(std::size_t size) {
    std::lock_guard lock(mutex_);
    for (auto it = blocks_.begin(); it != blocks_.end(); ++it) {
      Header* header = *it;
      if (header->room < size || header->room - size > header->room / 4) continue;
      blocks_.erase(it);
      bytes_ -= header->mapped;
      return header;
    }
    return nullptr;
  }
  // False when the block is too large to keep; the oldest go to make room.
  bool keep(Header* header) {
    if (header->mapped > kMostKept) return false;
    std::vector<Header*> gone;
    {
      std::lock_guard lock(mutex_);
      while (bytes_ + header->mapped > kMostKept) {
        gone.push_back(blocks_.front());
        bytes_ -= blocks_.front()->mapped;
        blocks_.erase(blocks_.begin());
      }
      blocks_.push_back(header);
      bytes_ += header->mapped;
    }
    for (Header* old : gone) munmap(old->base, old->mapped);
    return true;
  }

 private:
  std::mutex mutex_;
  std::vector<Header*> blocks_;  // oldest first
  std::size_t bytes_ = 0;
};

Kept& kept() {
  static Kept blocks;
  return blocks;
}

// Pages of its own, kept or fresh, and all of them in memory: SDL fills or clears every
// surface it makes at once, and the kernel faults a range in faster asked for the whole of it
// (8 ms instead of 10 for 15 MB here) than page by page. Fresh ones are zero.
void* mapped(std::size_t size, bool zeroed) {
  if (size > SIZE_MAX - sizeof(Header) - kPage) return nullptr;
  if (Header* header = kept().take(size)) {
    header->size = size;
    if (zeroed) std::memset(blockAfter(header), 0, size);
    return blockAfter(header);
  }
  const std::size_t length = pagesFor(size + sizeof(Header));
  void* base = mapPages(length);
  if (!base) return nullptr;
  faultIn(base, length);
  auto* header = static_cast<Header*>(base);
  *header = {base, length, size, length - sizeof(Header)};
  return blockAfter(header);
}
#endif

}  // namespace

void* allocate(std::size_t size) {
#ifdef FARM_MAPPED_BLOCKS
  if (size >= kLarge) return mapped(size, false);
#endif
  if (size > SIZE_MAX - sizeof(Header)) return nullptr;
  return small((sdlMalloc ? sdlMalloc : SDL_malloc)(size + sizeof(Header)), size);
}

void* allocateZeroed(std::size_t count, std::size_t size) {
  if (size && count > (SIZE_MAX - sizeof(Header)) / size) return nullptr;
  const std::size_t bytes = count * size;
#ifdef FARM_MAPPED_BLOCKS
  if (bytes >= kLarge) return mapped(bytes, true);
#endif
  return small((sdlCalloc ? sdlCalloc : SDL_calloc)(1, bytes + sizeof(Header)), bytes);
}

void* resize(void* block, std::size_t size) {
  if (!block) return allocate(size);
  Header* header = headerOf(block);
  if (header->mapped == 0 && size < kLarge) {
    if (size > SIZE_MAX - sizeof(Header)) return nullptr;
    return small((sdlRealloc ? sdlRealloc : SDL_realloc)(header->base, size + sizeof(Header)), size);
  }
  // Into or out of a mapping: a new block and a copy.
  void* moved = allocate(size);
  if (!moved) return nullptr;
  std::memcpy(moved, block, std::min(header->size, size));
  release(block);
  return moved;
}

void release(void* block) {
  if (!block) return;
  Header* header = headerOf(block);
#ifdef FARM_MAPPED_BLOCKS
  if (header->mapped) {
    if (!kept().keep(header)) munmap(header->base, header->mapped);
    return;
  }
#endif
  (sdlFree ? sdlFree : SDL_free)(header->base);
}

void warm(std::size_t size) {
#ifdef FARM_MAPPED_BLOCKS
  if (size < kLarge) return;
  // Its pages faulted in here, so the thread that takes the block finds them in memory.
  release(mapped(size, false));
#else
  (void)size;
#endif
}

void useForSdl() {
#if defined(FARM_MAPPED_BLOCKS) && !defined(__SANITIZE_ADDRESS__)
  SDL_GetOriginalMemoryFunctions(&sdlMalloc, &sdlCalloc, &sdlRealloc, &sdlFree);
  SDL_SetMemoryFunctions(allocate, allocateZeroed, resize, release);
#endif
}

}  // namespace farm::large_blocks
