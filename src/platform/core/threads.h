#pragma once
// Whether this build may start threads of its own. A browser page built without shared memory has
// only its one thread: work the desktop hands to a thread of its own is done in place there.

namespace sw {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool CAN_START_THREADS = false;
#else
inline constexpr bool CAN_START_THREADS = true;
#endif

}  // namespace sw
