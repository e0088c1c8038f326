#pragma once
// "ShopScene": the player's current look on a turntable, a fully wound coil in the selected
// thread skin on the selected spool body, with the selected brush beside it.
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/scene_singleton.h"

#include <string>
#include <vector>

namespace sw {

class Brush;
class DeformElement;
class ShopItemBrushSettings;
class ShopItemSpoolSettings;
class ShopItemThreadSettings;
class SpoolObject;

/// The preview's coil: rings raised to one height, dressed in a thread skin's coil look.
class ShopCoil : public Component {
 public:
  /// Radius every ring of the preview is raised to.
  float _height = 0.4f;
  /// The rings' parent.
  Ref<Transform> _root;

  /// Raises every active ring to _height.
  void Initialize();
  /// Dresses every active ring in the skin's coil material and its colour; null does nothing.
  void SetThread(ShopItemThreadSettings* item);
  std::vector<DeformElement*> ActiveElements() const;
  /// The skin the rings wear (null before the first).
  ShopItemThreadSettings* Thread() const { return _thread; }

 private:
  ShopItemThreadSettings* _thread = nullptr;
};

/// Follows the store's selections and swaps only the piece that changed.
class ShopSceneController : public SceneSingleton<ShopSceneController> {
 public:
  Ref<ShopCoil> _shopCoil;
  Ref<Transform> _spoolTransform;
  Ref<Transform> _brushParentTransform;

  /// Replace the body or the brush on display; null removes it.
  void CreateSpool(ShopItemSpoolSettings* spoolSettings);
  void CreateBrush(ShopItemBrushSettings* brushSettings);

  SpoolObject* CurrentSpool() const { return _currentSpool.Get(); }
  Brush* CurrentBrush() const { return _currentBrush.Get(); }
  ShopCoil* GetShopCoil() const { return _shopCoil.Get(); }
  /// The items behind the pieces on display (null where none stands).
  ShopItemSpoolSettings* SpoolItem() const { return _currentSpool.Get() ? _spoolItem : nullptr; }
  ShopItemBrushSettings* BrushItem() const { return _currentBrush.Get() ? _brushItem : nullptr; }
  /// How many spool bodies and brushes stand in the preview now (one each, once built).
  int SpoolsShown() const;
  int BrushesShown() const;

 protected:
  void OnEnable() override;

 private:
  Ref<SpoolObject> _currentSpool;
  Ref<Brush> _currentBrush;
  ShopItemSpoolSettings* _spoolItem = nullptr;
  ShopItemBrushSettings* _brushItem = nullptr;
};

/// Turns its object slowly to and fro about the vertical, so the preview shows the flange's face
/// and the thread's sheen without ever turning the coil end-on.
class ShopPreviewTurn : public Component {
 public:
  /// Degrees either side of the authored pose.
  float _amplitude = 20;
  /// Seconds of one full swing, there and back.
  float _period = 8;

 protected:
  void Start() override;
  void Update() override;

 private:
  Vector3 _baseEuler{0};
  float _time = 0;
};

}  // namespace sw
