/*
 * Turns a gallery spool into a saved picture and reports the outcome. Share draws the picture at
 * once, then leaves the writing to the picture saver, whose callback fills in the paths. Both a
 * failed drawing and the saver's answer end in Finish, which shows the toast, counts the answer
 * and keeps the result that Last returns.
 */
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
  /// Asked for, and answered (drawn pictures that failed answer at once).
  int count = 0;
  int answered = 0;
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
  // A tm counts years from 1900 and months from 0, so year 126, month 0, day 5 with levelNumber 4
  // gives level_5_2026-01-05. The clamps keep the date's fixed width even when a field is out of
  // range.
  return fmt::format("level_{}_{:04}-{:02}-{:02}", level, std::clamp(localDate.tm_year + 1900, 0, 9999),
                     std::clamp(localDate.tm_mon + 1, 1, 12), std::clamp(localDate.tm_mday, 1, 31));
}

namespace {

void Finish(SpoolShareResult result) {
  result.message = result.ok ? SpoolShare::SAVED_PREFIX : SpoolShare::FAILED_TEXT;
  if (result.ok) result.message += result.shownPath;
  // In the top band: the spool just shared and its label stay in view.
  if (GUISystemMesssageController* toast = GUISystemMesssageController::Instance()) {
    if (result.ok)
      toast->ShowPathPopup(SpoolShare::SAVED_PREFIX, result.shownPath, PopupPlace::TopBand);
    else
      toast->ShowPopup(result.message, PopupPlace::TopBand);
  }
  ShareState& state = State();
  ++state.answered;
  state.last = std::move(result);
}

}  // namespace

void SpoolShare::Share(const GallerySpool& spool, const PictureMaker& makePicture) {
  SpoolShareResult result;
  result.spool = spool.Id().empty() ? spool.SpoolInfo()._name : spool.Id();
  Image picture = makePicture ? makePicture(spool) : Image();
  result.width = picture.width;
  result.height = picture.height;
  // Counted before either way out, so Pending, the difference of the two counters, covers a share
  // until its Finish.
  ++State().count;
  if (picture.Empty()) {
    Log::Error("Share {}: no picture could be drawn (no GL device, or nothing of the spool to draw)", result.spool);
    Finish(std::move(result));
    return;
  }
  const std::string stem = PictureStem(spool.SpoolInfo()._levelNumber, Today());
  // The callback holds its own copy of the result, because it may run after Share has returned;
  // mutable lets it fill that copy and move it on. The size is read earlier, since the picture is
  // given away here.
  Services::PictureSaver().Save(std::move(picture), stem, [result](const SavedPicture& saved) mutable {
    result.ok = saved.ok;
    result.path = saved.path;
    result.shownPath = saved.shownPath;
    if (saved.ok)
      Log::Info("Share {}: picture saved to {}", result.spool, saved.path);
    else
      Log::Error("Share {}: picture not saved: {}", result.spool, saved.error);
    Finish(std::move(result));
  });
}

const SpoolShareResult* SpoolShare::Last() {
  const ShareState& state = State();
  return state.last ? &*state.last : nullptr;
}

int SpoolShare::Count() { return State().count; }

int SpoolShare::Pending() {
  const ShareState& state = State();
  return state.count - state.answered;
}

}  // namespace sw
