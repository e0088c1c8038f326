/*
 * Hands an address to SDL only if IsOpenableUrl accepts it; a refusal or an SDL failure is logged
 * and returns false.
 */
#include "platform/backends/sdl_gles/sdl_url_opener.h"

#include "platform/core/log.h"

#include <SDL2/SDL.h>

namespace sw {

bool SdlUrlOpener::Open(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Error("Open URL: refused \"{}\"", url.substr(0, 120));
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Error("Open URL: {}: {}", url, SDL_GetError());
    return false;
  }
  Log::Info("Open URL: {}", url);
  return true;
}

}  // namespace sw
