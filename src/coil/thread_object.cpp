/*
 * Draws the thread as a two-point line and makes it run by scrolling two texture offsets on the
 * line's shared material. The distance travelled is kept in the component, but the offsets live in
 * the material and can outlast it, so disabling the component or swapping the material puts them
 * back to zero. A finished level deactivates the whole object, which leads to the same reset.
 */
#include "coil/thread_object.h"

#include "model/game_events.h"
#include "platform/components/renderers.h"
#include "platform/core/time.h"
#include "platform/render/material.h"

namespace sw {

namespace {
const int MAIN_TEX = Shader::PropertyToID("_MainTex");
const int BUMP_MAP = Shader::PropertyToID("_BumpMap");
}  // namespace

void ThreadObject::OnEnable() {
  ListenWhileEnabled(GameEvents::OnLevelFinished, [this] { GameEvents_OnLevelFinished(); });
}

void ThreadObject::OnDisable() { ResetOffsets(); }

void ThreadObject::GameEvents_OnLevelFinished() { gameObject()->SetActive(false); }

void ThreadObject::CreateThread(const Vector3& targetPoint) {
  if (LineRenderer* line = _lineRenderer.Get()) line->SetPositions({transform()->position(), targetPoint});
}

void ThreadObject::UpdateThread(float factor) {
  _currentTextureOffset += _maxOffsetSpeed * factor * Time::deltaTime();
  if (auto m = SharedMaterial()) {
    m->SetTextureOffset(MAIN_TEX, {_currentTextureOffset, 0});
    m->SetTextureOffset(BUMP_MAP, {_currentTextureOffset, 0});
  }
}

std::shared_ptr<Material> ThreadObject::SharedMaterial() const {
  LineRenderer* line = _lineRenderer.Get();
  return line ? line->sharedMaterial : nullptr;
}

void ThreadObject::SetSharedMaterial(std::shared_ptr<Material> material) {
  // Must precede the swap: SharedMaterial() still returns the outgoing material here, and that is
  // the one left scrolled.
  ResetOffsets();
  if (LineRenderer* line = _lineRenderer.Get()) line->sharedMaterial = std::move(material);
  _currentTextureOffset = 0;
}

void ThreadObject::ResetOffsets() {
  if (auto m = SharedMaterial()) {
    m->SetTextureOffset(MAIN_TEX, {0, 0});
    m->SetTextureOffset(BUMP_MAP, {0, 0});
  }
}

}  // namespace sw
