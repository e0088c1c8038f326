#include "scoring/target_coil_creater.h"

#include "coil/coil.h"
#include "coil/idecoration.h"
#include "platform/components/camera.h"
#include "platform/components/renderers.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/graphics_device.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture_2d.h"
#include "scoring/spools_targets_controller.h"

namespace sw {

void TargetCoilCreater::CreateTargets(int levelIndex, std::function<void()> onComplete) {
  StartTask(CreationTask(levelIndex, std::move(onComplete)));
}

Task TargetCoilCreater::CreationTask(int levelIndex, std::function<void()> onComplete) {
  _isReady = false;
  co_await EndOfFrame();

  SpoolsTargetsController* storage = SpoolsTargetsController::Instance();
  _targetInfo = storage ? storage->Load(levelIndex) : std::nullopt;
  if (!_targetInfo) Log::Error("Targets: no target {}", SpoolsTargetsController::TargetId(levelIndex));
  Coil* coil = _targetCoil.Get();
  if (coil && _targetInfo) coil->SetTargetForm(*_targetInfo);
  co_await EndOfFrame();

  // One picture a frame. The first draws into the target make the rasteriser's programs for it,
  // and the finished spool first builds its decorations' models: all three in one frame took a
  // level with decorations past 50 ms. The finished spool's decorations are made and drawn in one
  // step, so nothing of theirs runs a frame before its picture.
  if (BeginTargets()) {
    ReadTarget();  // the form, in the current thread skin
    co_await EndOfFrame();
    if (Coil* c = _targetCoil.Get(); c && _targetInfo) c->SetTargetColor(*_targetInfo);
    ReadTarget();  // with its colours
    co_await EndOfFrame();
    if (Coil* c = _targetCoil.Get()) {
      c->FinishImmedeately();
      if (_targetInfo) c->SetDecorations(*_targetInfo);
    }
    MoveDecorationsToTargetLayer();
    if (Camera* camera = _targetCamera.Get())
      camera->transform()->SetPosition(camera->transform()->position() + FINISHED_VIEW_OFFSET);
    ReadTarget();  // the finished spool, from further back so it fits standing up
    EndTargets();
  }
  co_await EndOfFrame();

  _isReady = true;
  if (onComplete) onComplete();
  OnReady.Raise(_targets);
}

bool TargetCoilCreater::BeginTargets() {
  Camera* camera = _targetCamera.Get();
  Coil* coil = _targetCoil.Get();
  if (!camera || !coil || !coil->MinTransform() || !coil->MaxTransform()) {
    Log::Error("Targets: the target camera or the target coil's spool body is missing");
    return false;
  }
  const int width = static_cast<int>(static_cast<float>(Screen::width()) / _screenSizeDownSampler);
  const int height = static_cast<int>(static_cast<float>(Screen::height()) / _screenSizeDownSampler);
  _renderTexture = std::make_shared<RenderTexture>(width, height, 24);
  camera->targetTexture = _renderTexture;
  // Projected once the camera draws into the target, so the rectangle is in the pixels it is read
  // from whatever the down-sampling (at 1 these are the screen's pixels).
  const Vector3 minPoint = camera->WorldToScreenPoint(coil->MinTransform()->position());
  const Vector3 maxPoint = camera->WorldToScreenPoint(coil->MaxTransform()->position());
  const float minX = minPoint.x, maxX = maxPoint.x, minY = minPoint.y;

  // One square of the target's pixels for all three pictures: as wide as the spool body, centred on
  // its axis.
  const int size = std::max(0, static_cast<int>(maxX - minX));
  _readRect = RectInt{static_cast<int>(minX), static_cast<int>(minY - static_cast<float>(size) * 0.5f), size, size};
  return true;
}

void TargetCoilCreater::ReadTarget() {
  Camera* camera = _targetCamera.Get();
  if (!camera || !_renderTexture) return;
  // Active only while it draws: between the pictures the frame's own cameras draw without it.
  camera->gameObject()->SetActive(true);
  // The render leaves the device on the camera's target, which the pixels are read from.
  camera->Render();
  auto image = std::make_shared<Texture2D>(_readRect.width, _readRect.height);
  GraphicsDevice* device = SceneRenderer::Device();
  if (device) image->ReadPixels(*device, _readRect);
  // The pictures are opaque: whatever alpha the render left is not theirs.
  Image pixels = image->GetImage();
  for (std::size_t i = 3; i < pixels.rgba.size(); i += 4) pixels.rgba[i] = 255;
  image->SetPixels(pixels);
  image->SetWrapMode(WrapMode::Clamp);
  image->Apply();
  _targets.push_back(std::move(image));
  // Back to the screen: left on the target, whatever later draws into a target of its own and then
  // restores the device's current one (the decoration icons do) would find this target there, and
  // once it is given back, make its storage anew and keep it for the rest of the level.
  if (device) device->BeginPass(nullptr);
  camera->gameObject()->SetActive(false);
}

void TargetCoilCreater::EndTargets() {
  // The pictures are read: the target's GPU storage (colour and depth, a screen's worth) goes.
  if (_renderTexture) _renderTexture->Release();
  if (Coil* coil = _targetCoil.Get()) coil->gameObject()->SetActive(false);
}

void TargetCoilCreater::MoveDecorationsToTargetLayer() {
  Coil* coil = _targetCoil.Get();
  if (!coil) return;
  const int layer = LayerMask::NameToLayer("TargetCoil");
  for (IDecoration* d : coil->GetComponentsInChildren<IDecoration>(true))
    if (auto* c = dynamic_cast<Component*>(d))
      for (Renderer* r : c->GetComponentsInChildren<Renderer>(true)) r->gameObject()->SetLayer(layer);
}

void TargetCoilCreater::OnDestroy() {
  _targets.clear();
  if (_renderTexture) _renderTexture->Release();
  _renderTexture.reset();
}

}  // namespace sw
