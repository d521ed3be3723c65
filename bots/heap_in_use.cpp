#include "bots/heap_in_use.h"

#include <malloc.h>

#include "engine/core/asan.h"

#if defined(MH_ASAN)
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// g++ 12 ships no allocator_interface.h; the function is in libasan all the same.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif
#endif

namespace mh {

std::size_t heapInUse() {
#if defined(MH_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#else
    // Blocks in use in the arenas, and the large ones malloc mapped on their own.
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}

const char* heapInUseSource() {
#if defined(MH_ASAN)
    return "AddressSanitizer";
#else
    return "malloc";
#endif
}

}  // namespace mh
