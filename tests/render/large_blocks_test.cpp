// SDL's large blocks in mappings of their own: every way a block is made, grown, shrunk
// and freed keeps its bytes, and a block made zeroed is zero even where a freed one was.
#include "frontend/large_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace farm {
namespace {

using large_blocks::kLarge;

void fill(void* block, std::size_t size, unsigned seed) {
  auto* bytes = static_cast<unsigned char*>(block);
  for (std::size_t i = 0; i < size; i += 4093) bytes[i] = static_cast<unsigned char>(seed + i);
  bytes[size - 1] = static_cast<unsigned char>(seed);
}

// What `fill` wrote over `filled` bytes, as far as the first `size` of them.
bool holds(const void* block, std::size_t size, std::size_t filled, unsigned seed) {
  const auto* bytes = static_cast<const unsigned char*>(block);
  for (std::size_t i = 0; i < size; i += 4093)
    if (bytes[i] != static_cast<unsigned char>(seed + i)) return false;
  return size < filled || bytes[filled - 1] == static_cast<unsigned char>(seed);
}

TEST(LargeBlocks, ResizingKeepsTheBytesAcrossEveryKindOfBlock) {
  struct Case {
    const char* name;
    std::size_t from, to;
  };
  const Case cases[] = {
      {"small to small", 100, 5000},
      {"small to large", 5000, 3 * kLarge},
      {"large to small", 3 * kLarge, 5000},
      {"large to larger", kLarge, 5 * kLarge},
      {"large to a little smaller", 5 * kLarge, 4 * kLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    void* block = large_blocks::allocate(c.from);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
    fill(block, c.from, 7);
    void* moved = large_blocks::resize(block, c.to);
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(holds(moved, std::min(c.from, c.to), c.from, 7));
    std::memset(moved, 0x5a, c.to);  // all of it is ours to write
    large_blocks::release(moved);
  }
  EXPECT_NE(large_blocks::resize(nullptr, kLarge), nullptr) << "from nothing: a new block";
}

TEST(LargeBlocks, ZeroedBlocksAreZeroEvenInMemoryFreedDirty) {
  for (const std::size_t size : {std::size_t(3000), 4 * kLarge}) {
    SCOPED_TRACE(size);
    for (int round = 0; round < 3; ++round) {
      void* dirty = large_blocks::allocate(size);
      std::memset(dirty, 0xff, size);
      large_blocks::release(dirty);  // kept for the next block of its size
      auto* zeroed = static_cast<unsigned char*>(large_blocks::allocateZeroed(size / 4, 4));
      ASSERT_NE(zeroed, nullptr);
      EXPECT_TRUE(std::all_of(zeroed, zeroed + size, [](unsigned char b) { return b == 0; }));
      large_blocks::release(zeroed);
    }
  }
  large_blocks::warm(6 * kLarge);
  void* warmed = large_blocks::allocateZeroed(1, 6 * kLarge);
  auto* bytes = static_cast<unsigned char*>(warmed);
  EXPECT_TRUE(std::all_of(bytes, bytes + 6 * kLarge, [](unsigned char b) { return b == 0; }));
  large_blocks::release(warmed);
}

#ifdef __linux__
// SDL clears or fills every surface it makes at once: its pages are faulted in whole, in one
// call, and the first touch finds them there.
TEST(LargeBlocks, ALargeBlockIsInMemoryFromTheStart) {
  const std::size_t size = 5 * kLarge + 123;
  void* block = large_blocks::allocate(size);
  ASSERT_NE(block, nullptr);
  const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
  const auto first = reinterpret_cast<std::uintptr_t>(block) & ~(page - 1);
  const std::size_t length = reinterpret_cast<std::uintptr_t>(block) + size - first;
  std::vector<unsigned char> resident((length + page - 1) / page);
  ASSERT_EQ(mincore(reinterpret_cast<void*>(first), length, resident.data()), 0);
  EXPECT_TRUE(std::all_of(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; }));
  large_blocks::release(block);
}
#endif

TEST(LargeBlocks, RefusesSizesThatOverflow) {
  EXPECT_EQ(large_blocks::allocateZeroed(SIZE_MAX / 2, 4), nullptr);
  EXPECT_EQ(large_blocks::allocate(SIZE_MAX - 4), nullptr);
  large_blocks::release(nullptr);  // freeing nothing is nothing
}

TEST(LargeBlocks, ManyBlocksAtOnceStayApart) {
  std::vector<void*> blocks;
  for (unsigned i = 0; i < 12; ++i) {
    const std::size_t size = (i % 2 ? kLarge : 200) * (i + 1);
    blocks.push_back(large_blocks::allocate(size));
    fill(blocks.back(), size, i);
  }
  for (unsigned i = 0; i < 12; ++i) {
    const std::size_t size = (i % 2 ? kLarge : 200) * (i + 1);
    EXPECT_TRUE(holds(blocks[i], size, size, i)) << "block " << i;
    large_blocks::release(blocks[i]);
  }
}

}  // namespace
}  // namespace farm
