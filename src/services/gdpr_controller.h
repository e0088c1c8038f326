#pragma once
// Settles consent at launch, then loads the general scene as the only scene. A player who accepted
// before, or whose request the ad-service endpoint places outside the European Economic Area,
// goes straight on; anyone else sees the consent screen and goes on by accepting.
//
// The query never holds up the frame: it runs on the HTTP client's own thread while a frame task
// waits for it, so the window keeps drawing the waiting look, and it gives up after
// QUERY_TIMEOUT. Every failure, a give-up included, means the consent screen.
#include "platform/core/object.h"
#include "platform/core/task.h"
#include "services/gdpr_screen.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace sw {

class GDPRController : public Component {
 public:
  /// The query's path on the configured ad-service host (the host is a setting with no default).
  static constexpr std::string_view EU_QUERY_PATH = "/getconfig/pubvendors";
  /// The answer's field name, a double quote and a colon, as the field stands in the answer.
  static constexpr std::string_view PREFIX = "is_request_in_eea_or_unknown\":";
  static constexpr std::chrono::milliseconds QUERY_TIMEOUT{3000};
  /// The answer is a short vendor list; anything much larger is not it.
  static constexpr std::size_t MAX_ANSWER_BYTES = 256 * 1024;

  Ref<GDPRScreen> _GDPRScreen;
  /// The calm look shown while the query runs (inactive otherwise).
  Ref<GameObject> _waitingView;
  /// The start-up cover, shown once the game is on its way: the next scene may take a few frames
  /// to build, and this one keeps the screen until it is ready. May be null.
  Ref<GameObject> _startupCover;

  /// The configured host followed by EU_QUERY_PATH; empty when no host is configured.
  static std::string EuQueryUrl();
  /// Step 3 of the query on an answer's text: true (the consent screen is needed) unless the first
  /// PREFIX is followed, after white space, by "false". Case-sensitive; the text is not parsed.
  static bool IsConsentRequired(std::string_view answer);

  /// Loads "General" as the only scene.
  void StartGame();
  /// The query task: downloads EuQueryUrl() and calls onResult with true when the consent screen
  /// is needed (every failure included).
  Task CheckCountry(std::function<void(bool)> onResult);

 protected:
  void OnEnable() override;

 private:
  void OnQueryResult(bool consentRequired);
  void GDPRScreen_OnAccepted();
  void ShowConsentScreen();

  TaskHandle query_;
  bool decided_ = false;
  bool leaving_ = false;
};

}  // namespace sw
