#include "boot/report_share.h"

#include "meta/spool_share.h"
#include "platform/backends/desktop/desktop_picture_saver.h"
#include "platform/services/services.h"
#include "platform/storage/paths.h"

namespace sw {

void InstallPictureSaver(const SessionOptions& options, Paths& paths) {
  std::filesystem::path folder = options.picturesDir;
  if (folder.empty() && options.memoryPreferences) folder = paths.DataDir() / "pictures";
  Services::SetPictureSaver(std::make_unique<DesktopPictureSaver>(folder));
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
