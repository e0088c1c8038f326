#pragma once
// Turns SDL's events into the game's single pointer stream and app events.
#include "platform/render/input_event.h"

#include <SDL2/SDL.h>

#include <vector>

namespace sw {

/// The mouse's left button is pointer 0; touch fingers are pointers 1, 2, … in the order they
/// land (the lowest free number first). SDL's touch-from-mouse and mouse-from-touch copies are
/// dropped, so a touch arrives once. Positions are drawable pixels with the origin bottom-left.
/// Every pointer that goes down ends with exactly one PointerUp or PointerCancel.
class SdlInputTranslator {
 public:
  /// Window size in SDL's units and drawable size in pixels; they differ on high-DPI screens.
  void SetGeometry(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  /// Appends what `event` means to the game; events it does not care about add nothing. Size
  /// changes are the display's business (it knows the drawable size).
  void Translate(const SDL_Event& event, std::vector<InputEvent>& out);
  /// Ends every pointer still down with PointerCancel.
  void CancelAll(std::vector<InputEvent>& out);

  bool MouseDown() const { return mouseDown_; }
  /// Whether SDL currently reports the mouse from outside the window. Without capture a
  /// pointer that leaves the window is cancelled, since its release may never arrive.
  void SetMouseCaptured(bool captured) { mouseCaptured_ = captured; }

  Vector2 MouseToPixels(int x, int y) const;
  Vector2 TouchToPixels(float x, float y) const;

 private:
  struct Finger {
    SDL_TouchID touch;
    SDL_FingerID finger;
    int pointerId;
    Vector2 position;
  };
  Finger* FindFinger(SDL_TouchID touch, SDL_FingerID finger);
  int FreePointerId() const;
  void Pause(std::vector<InputEvent>& out);
  void Resume(std::vector<InputEvent>& out);

  int windowWidth_ = 1;
  int windowHeight_ = 1;
  int drawableWidth_ = 1;
  int drawableHeight_ = 1;
  bool mouseDown_ = false;
  bool mouseCaptured_ = false;
  bool paused_ = false;
  Vector2 mousePosition_{0.0f};
  std::vector<Finger> fingers_;
};

}  // namespace sw
