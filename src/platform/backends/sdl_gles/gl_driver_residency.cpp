#include "platform/backends/sdl_gles/gl_driver_residency.h"

#include "platform/core/log.h"

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace sw {

void KeepGlDriverLoaded() {
#if defined(__linux__)
  static bool done = false;
  if (done) return;
  done = true;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) -> int {
        // Mesa's drivers are the loaded objects named *_dri.so. RTLD_NOLOAD only takes another
        // reference to what is already there; RTLD_NODELETE makes that one permanent.
        if (!info->dlpi_name || !std::strstr(info->dlpi_name, "_dri.so")) return 0;
        if (dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE))
          Log::Info("GL: keeping {} loaded", info->dlpi_name);
        return 0;
      },
      nullptr);
#endif
}

}  // namespace sw
