#include "meta/spool_share.h"

#include "meta/gallery_spool.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/services.h"
#include "ui/gui_system_message_controller.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <chrono>
#include <optional>

namespace sw {

namespace {

struct ShareState {
  std::optional<SpoolShareResult> last;
  int count = 0;
};

ShareState& State() { return Engine::Current().Module<ShareState>(); }

std::tm Today() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

std::string SpoolShare::PictureStem(int levelNumber, const std::tm& localDate) {
  const long long level = static_cast<long long>(std::clamp(levelNumber, 0, 1'000'000'000)) + 1;
  return fmt::format("level_{}_{:04}-{:02}-{:02}", level, std::clamp(localDate.tm_year + 1900, 0, 9999),
                     std::clamp(localDate.tm_mon + 1, 1, 12), std::clamp(localDate.tm_mday, 1, 31));
}

SpoolShareResult SpoolShare::Share(const GallerySpool& spool, const PictureMaker& makePicture) {
  SpoolShareResult result;
  result.spool = spool.Id().empty() ? spool.SpoolInfo()._name : spool.Id();
  const Image picture = makePicture ? makePicture(spool) : Image();
  result.width = picture.width;
  result.height = picture.height;
  if (picture.Empty()) {
    Log::Error("Share {}: no picture could be drawn (no GL device, or nothing of the spool to draw)", result.spool);
  } else {
    const SavedPicture saved =
        Services::PictureSaver().Save(picture, PictureStem(spool.SpoolInfo()._levelNumber, Today()));
    result.ok = saved.ok;
    result.path = saved.path;
    result.shownPath = saved.shownPath;
  }
  result.message = result.ok ? SAVED_PREFIX + result.shownPath : FAILED_TEXT;
  if (GUISystemMesssageController* toast = GUISystemMesssageController::Instance()) toast->ShowPopup(result.message);
  ShareState& state = State();
  state.last = result;
  ++state.count;
  return result;
}

const SpoolShareResult* SpoolShare::Last() {
  const ShareState& state = State();
  return state.last ? &*state.last : nullptr;
}

int SpoolShare::Count() { return State().count; }

}  // namespace sw
