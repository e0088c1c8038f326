#pragma once
// The game's own rewarded clip, played on the desktop where no ad service has videos: a turning
// spool showing off shop threads, a countdown to the reward and a close button that is always
// there. Closing before the countdown runs out earns nothing.
#include "platform/services/house_video_surface.h"

#include <string>
#include <vector>

namespace sw {

class Button;
class RectTransform;
class HouseVideoShowcase;
class Text;
class UIImage;

class HouseVideoPlayer : public HouseVideoSurface {
 public:
  /// One headline per skin's turn of the clip.
  struct Beat {
    std::string headline;
    std::string tagline;
  };

  void Play(const HouseVideoClip& clip, HouseVideoListener listener) override;
  void Close() override;
  bool IsPlaying() const override { return _playing; }
  float Remaining() const override;
  /// Game seconds since the clip started.
  float Elapsed() const { return _time; }
  bool IsCompleted() const { return _completed; }

  // Authored.
  Ref<GameObject> _panel;
  Ref<GameObject> _endCard;
  /// Shown while the clip plays and put away under the end card.
  Ref<GameObject> _film;
  Ref<GameObject> _plate;
  Ref<Button> _closeButton;
  Ref<Button> _continueButton;
  Ref<Text> _countdownLabel;
  Ref<Text> _statusLabel;
  Ref<Text> _headlineLabel;
  Ref<Text> _taglineLabel;
  Ref<Text> _skinNameLabel;
  Ref<Text> _priceLabel;
  Ref<UIImage> _countdownFill;
  /// Grows from the left along the bottom as the clip plays.
  Ref<RectTransform> _progressBar;
  float _progressWidth = 1000;
  Ref<Transform> _rays;
  Ref<Transform> _headline;
  std::vector<Ref<Transform>> _sparkles;
  Ref<HouseVideoShowcase> _showcase;
  Ref<GameObject> _showcaseRoot;
  std::vector<Beat> _beats;
  /// How many skins the clip shows, one after another.
  int _segments = 3;

 protected:
  void Awake() override;
  void Update() override;
  /// A surface that goes away closes its clip, so nobody waits for a close that never comes.
  void OnDisable() override;

 private:
  void Refresh();
  /// The clip's pictures, or the end card in their place.
  void ShowClip(bool clip);
  float Segment() const;

  bool _playing = false;
  bool _completed = false;
  float _time = 0;
  HouseVideoClip _clip;
  HouseVideoListener _listener;
};

}  // namespace sw
