/*
 * Decides at scene start whether the player must see the consent screen, then loads the general
 * scene. Control enters through OnEnable and takes one of three ways: stored consent starts the
 * game, an impossible query shows the screen, and otherwise a task downloads the answer and hands
 * it to OnQueryResult. Accepting on the screen can cut in on that task. Both endings store consent
 * before StartGame, and the shared consent record is updated along the way.
 */
#include "services/gdpr_controller.h"

#include "model/saves/saves.h"
#include "model/scene_names.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/services/services.h"
#include "services/consent_status.h"

#include <cctype>

namespace sw {

std::string GDPRController::EuQueryUrl() {
  const std::string& host = Services::Settings().consentHost;
  return host.empty() ? std::string() : host + std::string(EU_QUERY_PATH);
}

bool GDPRController::IsConsentRequired(std::string_view answer) {
  const std::size_t at = answer.find(PREFIX);
  // An answer without the field counts as needing consent.
  if (at == std::string_view::npos) return true;
  std::string_view rest = answer.substr(at + PREFIX.size());
  while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front()))) rest.remove_prefix(1);
  // Text after PREFIX such as " false}" loses its space, and its first five characters match,
  // giving no consent needed. A shorter or empty rest cannot match, so it means the screen.
  return rest.substr(0, 5) != "false";
}

void GDPRController::OnEnable() {
  ListenWhileEnabled(GDPRScreen::OnAccepted, [this] { GDPRScreen_OnAccepted(); });
  // The decision is made once, when the scene starts; a later re-enable only listens again.
  if (decided_) return;
  // Set before any branch, so neither an early return nor a running query lets a second enable
  // decide again.
  decided_ = true;
  ConsentStatus& status = ConsentStatus::Current();
  if (Saves::IsGDPRAccepted().Value() != 0) {
    status.state = ConsentState::Stored;
    StartGame();
    return;
  }
  // Without a host nothing is sent anywhere; without a connection nothing could arrive.
  if (EuQueryUrl().empty()) {
    status.skipped = "no host configured";
  } else if (!Services::Reachability().IsReachable()) {
    status.skipped = "no connection";
  } else {
    status.state = ConsentState::Querying;
    status.queried = true;
    if (GameObject* waiting = _waitingView.Get()) waiting->SetActive(true);
    query_ = StartTask(CheckCountry([this](bool required) { OnQueryResult(required); }));
    return;
  }
  Log::Info("GDPR: no query ({}); showing the consent screen", status.skipped);
  ShowConsentScreen();
}

Task GDPRController::CheckCountry(std::function<void(bool)> onResult) {
  Log::Info("GDPR: query starts at {:.3f} s", Time::realtimeSinceStartup());
  HttpRequest request;
  request.url = EuQueryUrl();
  request.timeout = QUERY_TIMEOUT;
  request.maxResponseBytes = MAX_ANSWER_BYTES;
  std::unique_ptr<HttpTransfer> transfer = Services::Http().Start(std::move(request));
  // The task keeps owning the transfer through the wait, so this plain pointer stays valid in the
  // condition. A transfer already done skips the wait.
  HttpTransfer* pending = transfer.get();
  if (!pending->Done()) co_await Until([pending] { return pending->Done(); });
  const HttpResponse& response = transfer->Response();
  // Stays true unless a successful answer clears it.
  bool required = true;
  if (response.ok()) {
    required = IsConsentRequired(response.body);
  } else {
    ConsentStatus::Current().error = response.Describe();
    Log::Error("GDPR: query failed: {}", response.Describe());
  }
  Log::Info("GDPR: query ends at {:.3f} s", Time::realtimeSinceStartup());
  onResult(required);
  co_await NextFrame();
}

void GDPRController::OnQueryResult(bool consentRequired) {
  query_ = {};
  // The game is already loading, so a late answer must not bring the screen back or change the
  // recorded state.
  if (leaving_) return;
  ConsentStatus& status = ConsentStatus::Current();
  status.result = consentRequired;
  if (GameObject* waiting = _waitingView.Get()) waiting->SetActive(false);
  if (consentRequired) {
    ShowConsentScreen();
    return;
  }
  status.state = ConsentState::NotRequired;
  // The next run finds this value and takes the stored branch without a query.
  Saves::IsGDPRAccepted().SetValue(1);
  StartGame();
}

void GDPRController::ShowConsentScreen() {
  ConsentStatus::Current().state = ConsentState::Shown;
  if (GDPRScreen* screen = _GDPRScreen.Get()) screen->gameObject()->SetActive(true);
}

void GDPRController::GDPRScreen_OnAccepted() {
  // One scene load per run, however many accepts arrive; an answer still on its way is moot.
  if (leaving_) return;
  StopTask(query_);
  if (GameObject* waiting = _waitingView.Get()) waiting->SetActive(false);
  if (GDPRScreen* screen = _GDPRScreen.Get()) screen->gameObject()->SetActive(false);
  ConsentStatus::Current().state = ConsentState::Accepted;
  Saves::IsGDPRAccepted().SetValue(1);
  StartGame();
}

void GDPRController::StartGame() {
  // The flag is only set here; OnQueryResult and GDPRScreen_OnAccepted test it, so a direct call
  // always loads.
  leaving_ = true;
  if (GameObject* cover = _startupCover.Get()) cover->SetActive(true);
  SceneManager::LoadSceneAsync(SceneNames::GENERAL, LoadSceneMode::Single);
}

}  // namespace sw
