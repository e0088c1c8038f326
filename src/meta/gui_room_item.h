#pragma once
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

#include <string>
#include <vector>

namespace sw {

class GallerySpool;

/// The label over one spool of the gallery: its score, its stars, and a tap that replays its level.
class GUIRoomItem : public Component {
 public:
  // Authored in the template.
  /// Inactive in the template; the first of them show the record's stars.
  std::vector<Ref<GameObject>> _stars;
  Ref<Text> _progressLabel;
  Ref<Button> _selectButton;

  /// "<progress × 100 truncated>%".
  static std::string ProgressText(float progress);

  void Initialize(GallerySpool& gallerySpool);
  GallerySpool* Spool() const { return _gallerySpool.Get(); }
  /// Replays the spool's level.
  void SelectButtonHandler();

 protected:
  void OnEnable() override;

 private:
  Ref<GallerySpool> _gallerySpool;
};

}  // namespace sw
