#include "boot/report_share.h"

#include "meta/spool_share.h"
#ifdef __EMSCRIPTEN__
#include "platform/backends/web/web_picture_saver.h"
#else
#include "platform/backends/desktop/desktop_picture_saver.h"
#endif
#include "platform/services/services.h"
#include "platform/storage/paths.h"

namespace sw {

void InstallPictureSaver(const SessionOptions& options, Paths& paths) {
#ifdef __EMSCRIPTEN__
  // A page has no folder of the player's to write to: the browser downloads the picture.
  (void)options;
  (void)paths;
  Services::SetPictureSaver(std::make_unique<WebPictureSaver>());
#else
  std::filesystem::path folder = options.picturesDir;
  if (folder.empty() && options.memoryPreferences) folder = paths.DataDir() / "pictures";
  Services::SetPictureSaver(std::make_unique<DesktopPictureSaver>(folder));
#endif
}

nlohmann::json ShareReport() {
  using nlohmann::json;
  json last = nullptr;
  if (const SpoolShareResult* r = SpoolShare::Last())
    last = {{"ok", r->ok},       {"spool", r->spool},   {"path", r->path},      {"shownPath", r->shownPath},
            {"width", r->width}, {"height", r->height}, {"message", r->message}};
  return {{"count", SpoolShare::Count()}, {"last", last}};
}

}  // namespace sw
