/*
 * Fills one gallery label from its spool's record and handles its two buttons. Initialize keeps a
 * Ref to the spool, and the tap handlers resolve it again, so a tap after the spool is gone does
 * nothing. Selecting publishes the level number; sharing hands the spool and the picture maker to
 * SpoolShare.
 */
#include "meta/gui_room_item.h"

#include "core/levels_manager.h"
#include "meta/gallery_spool.h"
#include "model/game_events.h"
#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace sw {

std::string GUIRoomItem::ProgressText(float progress) {
  // Truncated, never rounded up: 99.6% of a match is not a full score.
  const double percent = std::trunc(static_cast<double>(progress) * 100.0);
  // Must come before the cast: turning NaN or infinity into an integer is undefined. The clamp
  // below keeps huge finite values in range too.
  if (!std::isfinite(percent)) return "0%";
  return std::to_string(static_cast<long long>(std::clamp(percent, -1e9, 1e9))) + "%";
}

void GUIRoomItem::OnEnable() {
  if (Button* b = _selectButton.Get()) ListenWhileEnabled(b->onClick, [this] { SelectButtonHandler(); });
  if (Button* b = _shareButton.Get()) ListenWhileEnabled(b->onClick, [this] { ShareButtonHandler(); });
}

void GUIRoomItem::Initialize(GallerySpool& gallerySpool) {
  _gallerySpool = gallerySpool.SelfRef(&gallerySpool);
  const SpoolSaveInfo& info = gallerySpool.SpoolInfo();
  // Named after its record, so a script can tap the label of a given level.
  gameObject()->SetName("Label_" + info._name);
  if (Button* share = _shareButton.Get()) {
    share->gameObject()->SetName("Share_" + info._name);
    // On a screen 1000 wide, a spool at x = 700 is past 600, so an offset of 80 becomes -80.
    const bool rightPart = gallerySpool.ScreenPosition().x > 0.6f * static_cast<float>(Screen::width());
    if (auto* rect = share->GetComponent<RectTransform>())
      rect->SetAnchoredPosition({rightPart ? -_shareOffset.x : _shareOffset.x, _shareOffset.y});
  }
  if (Text* label = _progressLabel.Get()) label->SetText(ProgressText(info._progress));
  // Sets every star both ways: with 2 earned, indices 0 and 1 are on and the rest off.
  for (std::size_t i = 0; i < _stars.size(); ++i)
    if (GameObject* star = _stars[i].Get()) star->SetActive(static_cast<int>(i) < info._starCount);
}

void GUIRoomItem::SelectButtonHandler() {
  GallerySpool* spool = _gallerySpool.Get();
  if (!spool) return;
  const int level = spool->SpoolInfo()._levelNumber;
  // Set before the event, so listeners that read the index see the new level.
  LevelsManager::SelectedLevelIndex = level;
  GameEvents::OnLevelSelected.Raise(level);
}

}  // namespace sw

namespace sw {

void GUIRoomItem::ShareButtonHandler() {
  if (GallerySpool* spool = _gallerySpool.Get()) SpoolShare::Share(*spool, _makeSharePicture);
}

}  // namespace sw
