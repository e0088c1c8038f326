/*
 * Plays a result as a growing bar, a climbing percentage and stars that light on the way. Activate
 * starts a task that, frame by frame, derives one interpolated factor and hands it to the bar, the
 * label and CheckStars, while enabling the component puts all three back to zero. Which stars are
 * lit is stored nowhere but in the stars' own active flags, which CheckStars sets and LitStars
 * counts.
 */
#include "ui/gui_result_progress.h"

#include "platform/core/math.h"
#include "platform/core/time.h"
#include "services/sound_effects.h"

#include <cmath>

namespace sw {

std::string GUIResultProgress::PercentText(float factor) {
  // Truncated, never rounded: 0.999 shows 99%, so 100% means the target was met in full.
  return std::to_string(static_cast<int>(std::trunc(factor * 100.0f))) + "%";
}

void GUIResultProgress::OnEnable() {
  // A count cut off midway never reaches the end of ShowTask, where the flag is cleared.
  _counting = false;
  for (const ProgressStarInfo& s : _starInfos)
    if (GameObject* star = s.Star()) star->SetActive(false);
  SetWidth(0);
  if (Text* t = _progressLabel.Get()) t->SetText("0%");
}

void GUIResultProgress::SetWidth(float width) {
  if (RectTransform* bar = _sliderRectTransform.Get()) {
    Vector2 size = bar->sizeDelta();
    size.x = width;
    bar->SetSizeDelta(size);
  }
}

float GUIResultProgress::BarWidth() const {
  RectTransform* bar = _sliderRectTransform.Get();
  return bar ? bar->sizeDelta().x : 0.0f;
}

void GUIResultProgress::Activate(float targetFactor) {
  // Two counts running together would write to the same bar and label in turn.
  if (_task) StopTask(_task);
  _task = StartTask(ShowTask(targetFactor));
}

Task GUIResultProgress::ShowTask(float target) {
  _counting = true;
  float t = 0;
  // With target 0.5 and a duration of 1.5, t = 0.75 gives f = 0.25: a quarter of the way between
  // the two widths, and "25%". A duration of zero skips the loop and so the division.
  while (t < _showDuration) {
    const float f = Mathf::Lerp(0.0f, target, t / _showDuration);
    SetWidth(Mathf::Lerp(_minRectSize, _maxRectSize, Mathf::Clamp01(f)));
    if (Text* label = _progressLabel.Get()) label->SetText(PercentText(f));
    CheckStars(f);
    t += Time::deltaTime();
    co_await NextFrame();
  }
  if (Text* label = _progressLabel.Get()) label->SetText(PercentText(target));
  _counting = false;
}

void GUIResultProgress::CheckStars(float currentFactor) {
  // Starting from the stars already lit keeps the pitch climbing across frames: the first plays at
  // 1.0, the second at about 1.12, the third at about 1.26.
  int lit = LitStars();
  for (const ProgressStarInfo& s : _starInfos) {
    GameObject* star = s.Star();
    if (!star || star->activeSelf() || s.FactorToActivate() > currentFactor) continue;
    star->SetActive(true);
    // Each star rings a step higher than the one before.
    SoundEffects::Play(SoundEffect::StarPing, std::pow(2.0f, 2.0f * lit / 12.0f));
    ++lit;
  }
}

int GUIResultProgress::LitStars() const {
  int n = 0;
  for (const ProgressStarInfo& s : _starInfos)
    if (GameObject* star = s.Star(); star && star->activeSelf()) ++n;
  return n;
}

}  // namespace sw
