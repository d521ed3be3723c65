#pragma once
// The bytes of heap the process holds right now: what its live allocations
// add up to, not what the system has mapped for it. Under AddressSanitizer
// the resident size is mostly the quarantine of freed blocks, so a leak
// check has to ask the allocator instead.
#include <cstddef>

namespace mh {

std::size_t heapInUse();
// Which allocator answered: "AddressSanitizer" or "malloc".
const char* heapInUseSource();

}  // namespace mh
