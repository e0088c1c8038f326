/*
 * Runs one clip at a time on a clock that Update() advances. Play() resets the state, shows the
 * panel and reports started; reaching the duration swaps the film for the end card and reports
 * completed; Close() hides everything and reports closed, whether or not the end was reached.
 * Refresh() derives the whole picture from the clock, so the texts, bar, ring and showcase can't
 * drift apart.
 */
#include "content/ads/house_video_player.h"

#include "content/ads/house_video_showcase.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace sw {

namespace {
// Rises from 0 to 1 but overshoots by about a tenth on the way, which gives the pop.
float EaseOutBack(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  const float c1 = 1.70158f, c3 = c1 + 1;
  return 1 + c3 * std::pow(x - 1, 3.0f) + c1 * std::pow(x - 1, 2.0f);
}
}  // namespace

void HouseVideoPlayer::Awake() {
  if (Button* b = _closeButton.Get()) ListenUntilDestroyed(b->onClick, [this] { Close(); });
  if (Button* b = _continueButton.Get()) ListenUntilDestroyed(b->onClick, [this] { Close(); });
  if (GameObject* panel = _panel.Get()) panel->SetActive(false);
  if (GameObject* root = _showcaseRoot.Get()) root->SetActive(false);
}

float HouseVideoPlayer::Segment() const { return _clip.duration / static_cast<float>(std::max(1, _segments)); }

float HouseVideoPlayer::Remaining() const { return _playing ? std::max(0.0f, _clip.duration - _time) : 0.0f; }

void HouseVideoPlayer::Play(const HouseVideoClip& clip, HouseVideoListener listener) {
  // Closing first lets the previous clip's listener hear its closed call before it is overwritten
  // below.
  if (_playing) Close();
  _clip = clip;
  _listener = std::move(listener);
  _time = 0;
  _completed = false;
  _playing = true;
  if (GameObject* panel = _panel.Get()) panel->SetActive(true);
  ShowClip(true);
  Refresh();
  // Comes last, so a listener that closes or replays from inside finds the state and the screen
  // already set up.
  if (_listener.started) _listener.started();
}

void HouseVideoPlayer::ShowClip(bool clip) {
  if (GameObject* card = _endCard.Get()) card->SetActive(!clip);
  if (GameObject* root = _showcaseRoot.Get()) root->SetActive(clip);
  if (GameObject* film = _film.Get()) film->SetActive(clip);
  if (GameObject* plate = _plate.Get()) plate->SetActive(clip);
  if (Transform* headline = _headline.Get()) headline->gameObject()->SetActive(clip);
}

void HouseVideoPlayer::Close() {
  if (!_playing) return;
  // Cleared before anything is hidden or called, so a nested Close() returns at the check above
  // and closed is reported once.
  _playing = false;
  if (GameObject* panel = _panel.Get()) panel->SetActive(false);
  if (GameObject* root = _showcaseRoot.Get()) root->SetActive(false);
  // The listener is taken out first: it may start another clip from inside.
  HouseVideoListener listener = std::exchange(_listener, {});
  if (listener.closed) listener.closed();
}

// Switching the player off in mid-clip counts as closing, so the listener isn't left waiting.
void HouseVideoPlayer::OnDisable() { Close(); }

void HouseVideoPlayer::Update() {
  if (!_playing) return;
  _time += Time::deltaTime();
  // The flag makes this happen once per clip, although the clock keeps running under the end card.
  if (!_completed && _time >= _clip.duration) {
    _completed = true;
    // The end card stands alone on the backdrop; the spool stops being filmed.
    ShowClip(false);
    if (_listener.completed) _listener.completed();
  }
  Refresh();
}

void HouseVideoPlayer::Refresh() {
  const float remaining = Remaining();
  // Past the end the clip holds its last picture under the end card.
  const float shown = std::min(_time, std::max(0.0f, _clip.duration - 1e-3f));
  // Rounding up keeps a 1 on screen through the last second. The small subtraction absorbs float
  // noise: 14.00005 reads 14, not 15.
  if (Text* t = _countdownLabel.Get()) t->SetText(std::to_string(static_cast<int>(std::ceil(remaining - 1e-4f))));
  if (UIImage* ring = _countdownFill.Get()) ring->fillAmount = _clip.duration > 0 ? remaining / _clip.duration : 0;
  if (RectTransform* bar = _progressBar.Get()) {
    const float f = _clip.duration > 0 ? std::min(1.0f, _time / _clip.duration) : 1.0f;
    const float h = bar->sizeDelta().y;
    bar->Place({0.0f, 0.5f}, {std::max(h, _progressWidth * f), h});
  }
  if (Text* t = _statusLabel.Get()) t->SetText(_completed ? "REWARD EARNED!" : "WATCH TO THE END FOR YOUR REWARD");

  const float segment = Segment();
  // In a 15-second clip of three segments, second 7 falls in beat 1, 2 seconds into it. The min
  // keeps rounding at the very end from opening a beat past the last.
  const int beat = segment > 0 ? std::min(_segments - 1, static_cast<int>(shown / segment)) : 0;
  const float intoBeat = shown - static_cast<float>(beat) * segment;
  if (!_beats.empty()) {
    const Beat& b = _beats[static_cast<std::size_t>((beat + _clip.creative) % static_cast<int>(_beats.size()))];
    if (Text* t = _headlineLabel.Get()) t->SetText(b.headline);
    if (Text* t = _taglineLabel.Get()) t->SetText(b.tagline);
  }
  if (Transform* h = _headline.Get()) {
    // Each beat restarts the pop: from 0.6 to full size in 0.45 seconds, briefly reaching about
    // 1.04.
    const float s = 0.6f + 0.4f * EaseOutBack(intoBeat / 0.45f);
    h->SetLocalScale({s, s, 1});
  }
  if (Transform* rays = _rays.Get()) rays->SetLocalEulerAngles({0, 0, -12.0f * _time});
  for (std::size_t i = 0; i < _sparkles.size(); ++i) {
    Transform* s = _sparkles[i].Get();
    if (!s) continue;
    const float phase = _time * 2.2f + static_cast<float>(i) * 1.7f;
    const float k = 0.55f + 0.45f * std::sin(phase);
    s->SetLocalScale({k, k, 1});
    s->SetLocalEulerAngles({0, 0, 20.0f * std::sin(phase * 0.5f)});
  }
  if (HouseVideoShowcase* show = _showcase.Get()) {
    show->Pose(shown, segment, _clip.creative);
    // Takes the same arguments as Pose(), so the plate is chosen for the same moment as the
    // spool's pose.
    const HouseVideoShowcase::Skin& skin = show->SkinAt(shown, segment, _clip.creative);
    if (Text* t = _skinNameLabel.Get()) t->SetText(skin.name);
    if (Text* t = _priceLabel.Get()) t->SetText(std::to_string(skin.price));
  }
}

}  // namespace sw
