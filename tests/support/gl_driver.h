#pragma once
// The GL tests' driver set-up under the sanitizers. Mesa's software driver
// starts a raster thread per core and a shader cache thread, and joins them
// when the context goes; LeakSanitizer's exit check, which stops every thread,
// has crashed on a process busy with that (a loaded CI machine, once in many
// runs). On the calling thread alone the pictures are the same.
#include <cstdlib>

#include "engine/core/asan.h"

namespace mh::test {

inline void singleThreadedGlDriverUnderSanitizers() {
#ifdef MH_ASAN
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
#endif
}

}  // namespace mh::test
