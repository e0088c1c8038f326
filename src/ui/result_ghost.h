#pragma once
// The result screen's compare view: the target's form laid as a faint ghost over the player's
// finished spool, in the same pose and place, so the player sees where the form missed. The ghost
// is the target's rings drawn flat by a camera of its own into a picture the screen shows over the
// scene; the player's spool is left as it is.
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

#include <memory>
#include <string>
#include <vector>

namespace sw {

class Camera;
class Material;
class RenderTexture;

class ResultGhost : public Component {
 public:
  // Authored in the layout.
  /// Stretched over the screen; shows the ghost camera's picture, tinted and faint.
  Ref<RawImage> _image;
  Ref<Button> _toggleButton;
  Ref<Text> _toggleLabel;
  std::string _showText = "COMPARE";
  std::string _hideText = "HIDE TARGET";

  void Toggle() { SetShown(!_shown); }
  /// Shows or hides the ghost; the first showing after a result builds it from the level's coil.
  /// Without a coil or a target there is nothing to compare and it stays hidden.
  void SetShown(bool shown);
  /// Forgets the ghost of an earlier result (the next showing builds it anew) and hides it.
  void Reset();

  bool IsShown() const { return _shown; }
  /// Rings in the ghost: the target's rings that rise above their start, wound or not.
  int RingCount() const { return static_cast<int>(_pairs.size()); }
  /// Each ghost ring with the player's ring it lies over, in ring order (for the tests).
  std::vector<std::pair<Transform*, Transform*>> Rings() const {
    std::vector<std::pair<Transform*, Transform*>> out;
    for (const Pair& p : _pairs) out.emplace_back(p.ring.Get(), p.ghost.Get());
    return out;
  }
  /// The ghost camera, while it exists.
  Camera* GhostCamera() const { return _camera.Get(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  bool Build();
  void Clear();
  /// The ghost rings to their rings' world poses, the camera to the game camera's view and the
  /// picture to the screen's size.
  void Follow();
  void UpdateLabel();

  struct Pair {
    Ref<Transform> ring;
    Ref<Transform> ghost;
  };
  bool _shown = false;
  Ref<GameObject> _ghostRoot;
  Ref<Camera> _camera;
  Ref<Camera> _gameCamera;
  std::vector<Pair> _pairs;
  std::shared_ptr<RenderTexture> _texture;
  std::shared_ptr<Material> _material;
};

}  // namespace sw
