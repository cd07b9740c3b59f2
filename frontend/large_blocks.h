#pragma once
#include <cstddef>

namespace farm::large_blocks {

// SDL's blocks of a megabyte and more (surfaces, and the software renderer's textures: the
// pictures) each in memory of its own, mapped in 2 MB pages where Linux allows. Making a
// 2560 x 1440 texture then costs 8 page faults instead of 3,600 (about 1 ms instead of 13
// on our machines), and its memory goes back to the system the moment it is freed. Smaller
// blocks go to SDL's own allocator, behind a header that says which kind a block is.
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
