/*
 * Turns SDL events into zero or more game events appended to the caller's vector. Translate
 * remembers the mouse button, the fingers that are down and a paused flag between calls, and uses
 * them to drop moves and releases that have no matching press. Positions are converted with the
 * sizes last given to SetGeometry, which has to be called again when the window changes. Losing
 * focus or pausing first ends the open pointers through CancelAll, then appends the app event.
 */
#include "platform/backends/sdl_gles/sdl_input_translator.h"

#include <algorithm>

namespace sw {

void SdlInputTranslator::SetGeometry(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  // Sizes stay at 1 or more: MouseToPixels divides by the window size, and a drawable size of 0
  // would make the last pixel -1.
  windowWidth_ = std::max(windowWidth, 1);
  windowHeight_ = std::max(windowHeight, 1);
  drawableWidth_ = std::max(drawableWidth, 1);
  drawableHeight_ = std::max(drawableHeight, 1);
}

// A mouse position names the window unit it is in; on a high-DPI screen that unit covers several
// pixels, and its centre is reported. At scale 1 this is the pixel itself, with rows flipped.
Vector2 SdlInputTranslator::MouseToPixels(int x, int y) const {
  const float sx = static_cast<float>(drawableWidth_) / windowWidth_;
  const float sy = static_cast<float>(drawableHeight_) / windowHeight_;
  // With 100 window units over 200 pixels, sx is 2 and x = 0 gives 0.5 * 2 - 0.5 = 0.5, midway
  // between pixels 0 and 1.
  const float px = (x + 0.5f) * sx - 0.5f;
  const float pyTop = (y + 0.5f) * sy - 0.5f;
  return {px, static_cast<float>(drawableHeight_ - 1) - pyTop};
}

// Touches come normalised over the window; 0 and 1 are the first and last pixel.
Vector2 SdlInputTranslator::TouchToPixels(float x, float y) const {
  // Keeps a touch reported past the edge on the drawable: at 200 pixels wide, 1.2 becomes 1 and
  // lands on pixel 199.
  x = std::clamp(x, 0.0f, 1.0f);
  y = std::clamp(y, 0.0f, 1.0f);
  return {x * (drawableWidth_ - 1), (1.0f - y) * (drawableHeight_ - 1)};
}

// The result points into fingers_, so adding or erasing a finger invalidates it.
SdlInputTranslator::Finger* SdlInputTranslator::FindFinger(SDL_TouchID touch, SDL_FingerID finger) {
  for (Finger& f : fingers_)
    if (f.touch == touch && f.finger == finger) return &f;
  return nullptr;
}

int SdlInputTranslator::FreePointerId() const {
  // Ends after at most one more try than there are fingers. With ids 1 and 3 taken, the next
  // finger gets 2.
  for (int id = InputEvent::FIRST_TOUCH_POINTER_ID;; ++id) {
    bool used = std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.pointerId == id; });
    if (!used) return id;
  }
}

// Cancels at the last stored positions and forgets the pointers, so a release that arrives later
// matches nothing and cannot end a pointer twice.
void SdlInputTranslator::CancelAll(std::vector<InputEvent>& out) {
  if (mouseDown_) {
    out.push_back(InputEvent::Pointer(InputEventType::PointerCancel, InputEvent::MOUSE_POINTER_ID, mousePosition_));
    mouseDown_ = false;
  }
  for (const Finger& f : fingers_)
    out.push_back(InputEvent::Pointer(InputEventType::PointerCancel, f.pointerId, f.position));
  fingers_.clear();
}

void SdlInputTranslator::Pause(std::vector<InputEvent>& out) {
  // Comes before the paused check, so a pointer that went down during a pause is still cancelled
  // by a second one.
  CancelAll(out);
  if (paused_) return;
  paused_ = true;
  out.push_back(InputEvent::Of(InputEventType::Pause));
}

void SdlInputTranslator::Resume(std::vector<InputEvent>& out) {
  // SDL also reports a restore when a maximised window returns to normal size; with no pause
  // before it, nothing is added.
  if (!paused_) return;
  paused_ = false;
  out.push_back(InputEvent::Of(InputEventType::Resume));
}

void SdlInputTranslator::Translate(const SDL_Event& event, std::vector<InputEvent>& out) {
  constexpr int MOUSE = InputEvent::MOUSE_POINTER_ID;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN: {
      const SDL_MouseButtonEvent& b = event.button;
      if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT || mouseDown_) return;
      mouseDown_ = true;
      mousePosition_ = MouseToPixels(b.x, b.y);
      out.push_back(InputEvent::Pointer(InputEventType::PointerDown, MOUSE, mousePosition_));
      return;
    }
    case SDL_MOUSEMOTION: {
      const SDL_MouseMotionEvent& m = event.motion;
      if (m.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
      mousePosition_ = MouseToPixels(m.x, m.y);
      // The button is already up: its release happened where we could not see it.
      const bool held = (m.state & SDL_BUTTON_LMASK) != 0;
      out.push_back(
          InputEvent::Pointer(held ? InputEventType::PointerMove : InputEventType::PointerUp, MOUSE, mousePosition_));
      // After a PointerUp made here, a late button-up event is dropped because mouseDown_ is
      // already false.
      mouseDown_ = held;
      return;
    }
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = event.button;
      if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT || !mouseDown_) return;
      mouseDown_ = false;
      mousePosition_ = MouseToPixels(b.x, b.y);
      out.push_back(InputEvent::Pointer(InputEventType::PointerUp, MOUSE, mousePosition_));
      return;
    }
    case SDL_FINGERDOWN: {
      const SDL_TouchFingerEvent& t = event.tfinger;
      if (t.touchId == SDL_MOUSE_TOUCHID || FindFinger(t.touchId, t.fingerId)) return;
      Finger f{t.touchId, t.fingerId, FreePointerId(), TouchToPixels(t.x, t.y)};
      fingers_.push_back(f);
      out.push_back(InputEvent::Pointer(InputEventType::PointerDown, f.pointerId, f.position));
      return;
    }
    case SDL_FINGERMOTION: {
      const SDL_TouchFingerEvent& t = event.tfinger;
      if (t.touchId == SDL_MOUSE_TOUCHID) return;
      if (Finger* f = FindFinger(t.touchId, t.fingerId)) {
        // Stored so that CancelAll can report where the finger last was.
        f->position = TouchToPixels(t.x, t.y);
        out.push_back(InputEvent::Pointer(InputEventType::PointerMove, f->pointerId, f->position));
      }
      return;
    }
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& t = event.tfinger;
      if (t.touchId == SDL_MOUSE_TOUCHID) return;
      if (Finger* f = FindFinger(t.touchId, t.fingerId)) {
        // Appended before the erase, since f points at the element being removed.
        out.push_back(InputEvent::Pointer(InputEventType::PointerUp, f->pointerId, TouchToPixels(t.x, t.y)));
        fingers_.erase(fingers_.begin() + (f - fingers_.data()));
      }
      return;
    }
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: out.push_back(InputEvent::Of(InputEventType::FocusGained)); return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Releases that happen while another window has focus never reach us.
          CancelAll(out);
          out.push_back(InputEvent::Of(InputEventType::FocusLost));
          return;
        case SDL_WINDOWEVENT_LEAVE:
          // A captured mouse keeps reporting from outside the window, so its drag goes on.
          if (mouseDown_ && !mouseCaptured_) {
            out.push_back(InputEvent::Pointer(InputEventType::PointerCancel, MOUSE, mousePosition_));
            mouseDown_ = false;
          }
          return;
        // A minimised desktop window is what a phone app in the background is.
        case SDL_WINDOWEVENT_MINIMIZED: Pause(out); return;
        case SDL_WINDOWEVENT_RESTORED: Resume(out); return;
        default: return;
      }
    case SDL_KEYDOWN: {
      // Held keys repeat; going back is one step per press.
      const SDL_Keycode key = event.key.keysym.sym;
      if (!event.key.repeat && (key == SDLK_ESCAPE || key == SDLK_AC_BACK))
        out.push_back(InputEvent::Of(InputEventType::Back));
      return;
    }
    // Shares paused_ with minimising, so both arriving together give one Pause.
    case SDL_APP_WILLENTERBACKGROUND: Pause(out); return;
    case SDL_APP_DIDENTERFOREGROUND: Resume(out); return;
    case SDL_QUIT: out.push_back(InputEvent::Of(InputEventType::Quit)); return;
    default: return;
  }
}

}  // namespace sw
