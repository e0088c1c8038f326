#pragma once
// Where an ad network without videos of its own (the desktop one) plays its rewarded clips: a
// full-screen overlay drawn by the game, with a countdown and a close button. The network decides
// what a clip means; the surface only plays it and says what the player did.
#include "platform/core/object.h"

#include <functional>
#include <string>

namespace sw {

struct HouseVideoClip {
  std::string unitId;
  /// Length of the countdown, in game seconds; the reward is earned when it runs out.
  float duration = 15.0f;
  /// Which of the surface's creatives to play; surfaces wrap it to the ones they have.
  int creative = 0;
};

struct HouseVideoListener {
  /// The first frame of the clip is on screen.
  std::function<void()> started;
  /// The countdown ran out: the player has earned the reward.
  std::function<void()> completed;
  /// The clip is gone, earned or not. Always the last call, and always made once per Play.
  std::function<void()> closed;
};

class HouseVideoSurface : public Component {
 public:
  /// The surface made last, or null when none is alive.
  static HouseVideoSurface* Current() { return current_.Get(); }

  /// Puts the clip on screen at once. A clip already playing is closed first.
  virtual void Play(const HouseVideoClip& clip, HouseVideoListener listener) = 0;
  /// Closes the clip as the player's close button does (early: nothing earned). No-op when idle.
  virtual void Close() = 0;
  virtual bool IsPlaying() const = 0;
  /// Game seconds left on the countdown; 0 when idle or run out.
  virtual float Remaining() const = 0;

 protected:
  void OnAttached() override { current_ = SelfRef<HouseVideoSurface>(this); }

 private:
  static inline Ref<HouseVideoSurface> current_;
};

}  // namespace sw
