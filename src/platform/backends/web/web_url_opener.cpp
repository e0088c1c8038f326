// The browser build's address opener: a new tab of the player's browser. The page's files are not
// the player's files, so a file:// address inside the packed resources opens the copy the site
// serves beside the page (scripts/web puts assets/legal there), and any other file:// address has
// nothing to open.
#include "platform/backends/sdl_gles/sdl_url_opener.h"
#include "platform/core/log.h"

#include <emscripten.h>

#include <string_view>

namespace sw {

namespace {

constexpr std::string_view PACKED_RESOURCES = "file:///assets/";

// The tab has no way back to the game's page: it cannot script or navigate it.
EM_JS(int, OpenTab, (const char* url), {
  var tab = window.open(UTF8ToString(url), '_blank');
  if (!tab) return 0;
  tab.opener = null;
  return 1;
});

}  // namespace

bool SdlUrlOpener::Open(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Error("Open URL: refused \"{}\"", url.substr(0, 120));
    return false;
  }
  std::string address = url;
  if (url.starts_with("file://")) {
    if (!url.starts_with(PACKED_RESOURCES)) {
      Log::Info("Open URL: a browser page has no file {} to show", url);
      return false;
    }
    // Relative to the page: the packed folder's copy on the site.
    address = url.substr(PACKED_RESOURCES.size());
  }
  // A browser opens a tab only soon after a touch; the game opens addresses from a button.
  if (!OpenTab(address.c_str())) {
    Log::Info("Open URL: the browser would not open a tab for {}", url);
    return false;
  }
  Log::Info("Open URL: {}", address);
  return true;
}

}  // namespace sw
