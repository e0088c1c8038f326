// The desktop's platform pieces as a browser page has them. The window itself is the SDL + GL ES
// display: SDL draws into the page's canvas through WebGL 2 and reads its touches.
#include "platform/backends/desktop/desktop_reachability.h"
#include "platform/backends/sdl_gles/gl_driver_residency.h"
#include "platform/core/log.h"
#include "platform/render/display.h"

#include <emscripten.h>

namespace sw {

// A page has no pixels without its canvas; the QA runner's invisible display is a desktop thing.
std::unique_ptr<Display> Display::CreateHeadless(int, int) {
  Log::Error("Headless: a browser page has no headless display");
  return nullptr;
}

// The browser owns its GL driver.
void KeepGlDriverLoaded() {}

// The browser knows whether it is online; like the desktop's answer it sends nothing to find out.
InternetReachability DesktopReachability::Current() {
  const int online = EM_ASM_INT({ return navigator.onLine ? 1 : 0; });
  return online ? InternetReachability::ReachableViaLocalAreaNetwork : InternetReachability::NotReachable;
}

}  // namespace sw
