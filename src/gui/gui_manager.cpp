#include "gui/gui_manager.h"

#include "platform/core/log.h"
#include "platform/ui/event_system.h"

namespace sw {

void GUIManager::OnEnable() {
  ListenWhileEnabled(EventSystem::OnBackPressed, [this] { HandleBackPressed(); });
  // Only on the first activation: the manager lives for the whole run in the general scene.
  if (_hidAllOnce) return;
  _hidAllOnce = true;
  for (auto& s : _screens)
    if (GUIScreen* screen = s.Get()) screen->gameObject()->SetActive(false);
}

GUIScreen* GUIManager::FindScreen(ScreenTypes type) const {
  for (auto& s : _screens)
    if (GUIScreen* screen = s.Get(); screen && screen->ScreenType() == type) return screen;
  return nullptr;
}

void GUIManager::ShowScreen(ScreenTypes screenType, std::shared_ptr<IData> data) {
  GUIScreen* screen = FindScreen(screenType);
  if (!screen) {
    // Hiding the current screen first would leave the player on a blank interface.
    Log::Error("ShowScreen: no screen of type {} in the layout; staying on the current one",
               ScreenTypeName(screenType));
    return;
  }
  if (GUIScreen* active = _activeScreen.Get()) {
    _lastScreen = _activeScreen;
    active->gameObject()->SetActive(false);
  }
  screen->gameObject()->SetActive(true);
  screen->Show(std::move(data));
  _activeScreen = screen->SelfRef(screen);
  OnCurrentChanged.Raise(screen->ScreenType());
}

void GUIManager::Back() {
  if (GUIScreen* last = _lastScreen.Get()) {
    ShowScreen(last->ScreenType(), nullptr);
    return;
  }
  if (GUIScreen* active = _activeScreen.Get()) {
    active->gameObject()->SetActive(false);
    _activeScreen.Reset();
  }
}

bool GUIManager::HandleBackPressed() {
  // Behind the cover a scene is changing: the screen the player would leave is not there yet.
  if (IsTransactionShown()) return false;
  GUIScreen* active = _activeScreen.Get();
  Button* back = active ? active->BackButton() : nullptr;
  if (!back || !back->isActiveAndEnabled() || !back->IsInteractable()) return false;
  back->Press();
  return true;
}

void GUIManager::SetTransaction(bool active) {
  if (GameObject* cover = _transactionImage.Get()) cover->SetActive(active);
}

bool GUIManager::IsTransactionShown() const {
  GameObject* cover = _transactionImage.Get();
  return cover && cover->activeSelf();
}

}  // namespace sw
