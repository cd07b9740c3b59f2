#pragma once

namespace farm {

// How this game's memory is kept, set once at the start of main, before any thread and
// before anything calls SDL. One arena of the C library for every thread: the pixels that
// workers read are freed by the main thread, and in arenas of their own they stayed out of
// reach, 40 MB over a tour of the scenes. And SDL's large blocks (pictures) in mappings of
// their own (frontend/large_blocks.h).
void tuneAllocator();

}  // namespace farm
