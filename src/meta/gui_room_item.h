#pragma once
#include "meta/spool_share.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

#include <string>
#include <vector>

namespace sw {

class GallerySpool;

/// The label over one spool of the gallery: its score, its stars, a tap that replays its level, and
/// the share button beside it that keeps a picture of the spool.
class GUIRoomItem : public Component {
 public:
  // Authored in the template.
  /// Inactive in the template; the first of them show the record's stars.
  std::vector<Ref<GameObject>> _stars;
  Ref<Text> _progressLabel;
  Ref<Button> _selectButton;
  /// Optional: keeps a picture of the spool made by _makeSharePicture.
  Ref<Button> _shareButton;
  /// The share button's place beside the label, as authored for a label in the screen's left
  /// part; for a spool in the right part it is mirrored, so the button stays on the screen.
  Vector2 _shareOffset{0, 0};
  SpoolShare::PictureMaker _makeSharePicture;

  /// "<progress × 100 truncated>%".
  static std::string ProgressText(float progress);

  void Initialize(GallerySpool& gallerySpool);
  GallerySpool* Spool() const { return _gallerySpool.Get(); }
  /// Replays the spool's level.
  void SelectButtonHandler();
  /// Keeps a picture of the spool (SpoolShare::Share).
  void ShareButtonHandler();

 protected:
  void OnEnable() override;

 private:
  Ref<GallerySpool> _gallerySpool;
};

}  // namespace sw
