#include "boot/share_steps.h"

#include "meta/spool_share.h"
#include "platform/services/services.h"

namespace sw {

bool IsWaitForStep(std::string_view step) { return step == "waitFor"; }

std::string CheckWaitForStep(const nlohmann::json& value) {
  if (value.is_string() && value.get<std::string>() == "share") return {};
  return "waitFor wants \"share\" (the answer of every share asked for), got " + value.dump();
}

bool RunWaitForStep(const std::string& what, const std::function<bool(int)>& frames, std::string& error) {
  (void)what;  // "share" is the only thing to wait for yet
  // Frames alone would not do: a headless frame may be quicker than the disk.
  Services::PictureSaver().Flush();
  if (!frames(1)) return error = "the window was closed", false;
  if (const int left = SpoolShare::Pending(); left > 0)
    return error = std::to_string(left) + " share(s) still without an answer after the saver finished", false;
  return true;
}

}  // namespace sw
