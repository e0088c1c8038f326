#include "meta/gui_room_item.h"

#include "core/levels_manager.h"
#include "meta/gallery_spool.h"
#include "model/game_events.h"

#include <algorithm>
#include <cmath>

namespace sw {

std::string GUIRoomItem::ProgressText(float progress) {
  // Truncated, never rounded up: 99.6% of a match is not a full score.
  const double percent = std::trunc(static_cast<double>(progress) * 100.0);
  if (!std::isfinite(percent)) return "0%";
  return std::to_string(static_cast<long long>(std::clamp(percent, -1e9, 1e9))) + "%";
}

void GUIRoomItem::OnEnable() {
  if (Button* b = _selectButton.Get()) ListenWhileEnabled(b->onClick, [this] { SelectButtonHandler(); });
}

void GUIRoomItem::Initialize(GallerySpool& gallerySpool) {
  _gallerySpool = gallerySpool.SelfRef(&gallerySpool);
  const SpoolSaveInfo& info = gallerySpool.SpoolInfo();
  // Named after its record, so a script can tap the label of a given level.
  gameObject()->SetName("Label_" + info._name);
  if (Text* label = _progressLabel.Get()) label->SetText(ProgressText(info._progress));
  for (std::size_t i = 0; i < _stars.size(); ++i)
    if (GameObject* star = _stars[i].Get()) star->SetActive(static_cast<int>(i) < info._starCount);
}

void GUIRoomItem::SelectButtonHandler() {
  GallerySpool* spool = _gallerySpool.Get();
  if (!spool) return;
  const int level = spool->SpoolInfo()._levelNumber;
  LevelsManager::SelectedLevelIndex = level;
  GameEvents::OnLevelSelected.Raise(level);
}

}  // namespace sw
