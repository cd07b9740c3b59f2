/*
 * Caps glibc's malloc at one arena, then sets up SDL's large blocks.
 */
#include "app/allocator_tuning.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include "frontend/large_blocks.h"

namespace farm {

void tuneAllocator() {
#if defined(M_ARENA_MAX)  // glibc's
  mallopt(M_ARENA_MAX, 1);
#endif
  large_blocks::useForSdl();
}

}  // namespace farm
