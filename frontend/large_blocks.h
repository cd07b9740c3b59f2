#pragma once
#include <cstddef>

namespace farm::large_blocks {

// SDL's blocks of a megabyte and more (surfaces, and the software renderer's textures: the
// pictures) each in memory of its own, on Linux mapped in small pages and faulted in whole
// when made, its memory back to the system the moment it is freed (or kept for the next block
// of about its size). Smaller blocks go to SDL's own allocator, behind a header that says
// which kind a block is.
inline constexpr std::size_t kLarge = std::size_t(1) << 20;

// SDL allocates with these from here on: call before anything calls SDL. Not on the web,
// nor under the address sanitizer, which must see every block.
void useForSdl();

// Maps a block of `size` bytes, faults in all of its pages and keeps it for the next
// block of about that size: a worker thread pays the page faults of the texture that the
// main thread is about to make.
void warm(std::size_t size);

void* allocate(std::size_t size);
void* allocateZeroed(std::size_t count, std::size_t size);
void* resize(void* block, std::size_t size);
void release(void* block);

}  // namespace farm::large_blocks
