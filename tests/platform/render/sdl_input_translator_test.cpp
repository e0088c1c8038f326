/*
 * Feeds hand-built SDL events to the input translator and compares the engine events that come
 * out. The translator remembers which pointers are down and whether the app is paused, so the
 * outcome of an event depends on those before it, and each list is a small story told in order.
 * Positions come out in drawable pixels with the origin at the bottom left, whereas SDL counts
 * window units from the top.
 */
#include "platform/backends/sdl_gles/sdl_input_translator.h"

#include <gtest/gtest.h>

#include <vector>

using namespace sw;

namespace {

// The which field tells a real mouse from the copies SDL makes of touches, which carry
// SDL_TOUCH_MOUSEID. The default 0 stands for a real mouse.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// The buttons argument is a mask of the buttons held during the motion, such as SDL_BUTTON_LMASK,
// not a button number.
SDL_Event MouseMotion(int x, int y, Uint32 buttons, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.state = buttons;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Finger coordinates are fractions of the window from 0 to 1, unlike the mouse's window units.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

SDL_Event Plain(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

struct Expected {
  InputEventType type;
  int pointer;
  Vector2 position;
};

// A wrong count ends the comparison at once, since the loop indexes both lists together. Id and
// position are compared for pointer events only, so the 0 and {} given for the other events are
// mere fillers.
void ExpectEvents(const std::vector<InputEvent>& got, const std::vector<Expected>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].type, want[i].type);
    if (!got[i].IsPointer()) continue;
    EXPECT_EQ(got[i].pointerId, want[i].pointer);
    EXPECT_NEAR(got[i].position.x, want[i].position.x, 1e-4f);
    EXPECT_NEAR(got[i].position.y, want[i].position.y, 1e-4f);
  }
}

class SdlInputTranslatorTest : public ::testing::Test {
 protected:
  // Window and drawable have the same size, so one unit is one pixel and a mouse row y comes out
  // as 199 - y.
  void SetUp() override { input_.SetGeometry(100, 200, 100, 200); }
  // Events share the fixture's translator, so state such as a held button carries over from one
  // event to the next.
  std::vector<InputEvent> Feed(std::initializer_list<SDL_Event> events) {
    std::vector<InputEvent> out;
    for (const SDL_Event& e : events) input_.Translate(e, out);
    return out;
  }
  SdlInputTranslator input_;
};

}  // namespace

namespace {

// The pixel is the expected position in the drawable, counted from the bottom left, while x and y
// are window units from the top left.
struct MouseCase {
  const char* name;
  int windowW, windowH, drawableW, drawableH;
  int x, y;
  Vector2 pixel;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }

class SdlMouseToPixels : public ::testing::TestWithParam<MouseCase> {};

}  // namespace

TEST_P(SdlMouseToPixels, FlipsRowsAndScalesToTheDrawable) {
  const MouseCase& c = GetParam();
  SdlInputTranslator input;
  input.SetGeometry(c.windowW, c.windowH, c.drawableW, c.drawableH);
  std::vector<InputEvent> out;
  input.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, c.x, c.y), out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].pointerId, InputEvent::MOUSE_POINTER_ID);
  EXPECT_NEAR(out[0].position.x, c.pixel.x, 1e-4f);
  EXPECT_NEAR(out[0].position.y, c.pixel.y, 1e-4f);
}

// A unit's centre is scaled, then moved back by half a pixel. For HighDpiMiddle, x is (270 + 0.5)
// * 2 - 0.5 = 540.5. The row is 960.5 from the top, and 1919 - 960.5 = 958.5.
INSTANTIATE_TEST_SUITE_P(Render, SdlMouseToPixels,
                         ::testing::Values(MouseCase{"TopLeft", 540, 960, 540, 960, 0, 0, {0, 959}},
                                           MouseCase{"BottomRight", 540, 960, 540, 960, 539, 959, {539, 0}},
                                           // Two pixels per unit: the unit's centre.
                                           MouseCase{"HighDpiTopLeft", 540, 960, 1080, 1920, 0, 0, {0.5f, 1918.5f}},
                                           MouseCase{
                                               "HighDpiMiddle", 540, 960, 1080, 1920, 270, 480, {540.5f, 958.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlInputTranslatorTest, MouseDragIsOnePointerFromDownToUp) {
  // Motion before the press and after the release gives nothing, and the right button pressed
  // during the drag neither starts a second pointer nor ends the first.
  auto out = Feed({MouseMotion(5, 5, 0), MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20),
                   MouseMotion(12, 22, SDL_BUTTON_LMASK), MouseButton(SDL_MOUSEBUTTONDOWN, 12, 22, SDL_BUTTON_RIGHT),
                   MouseButton(SDL_MOUSEBUTTONUP, 14, 24), MouseMotion(15, 25, 0)});
  ExpectEvents(out, {{InputEventType::PointerDown, 0, {10, 179}},
                     {InputEventType::PointerMove, 0, {12, 177}},
                     {InputEventType::PointerUp, 0, {14, 175}}});
}

TEST_F(SdlInputTranslatorTest, SyntheticCopiesOfTouchesAndClicksAreDropped) {
  // SDL can report one touch as both finger and mouse, and one click as both mouse and finger.
  // Only the real finger gets through, at 0.5 * 100 - 0.5 = 49.5 across; letting the copies pass
  // would double each press.
  auto out = Feed({Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f),
                   MouseButton(SDL_MOUSEBUTTONDOWN, 50, 100, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                   MouseMotion(51, 101, SDL_BUTTON_LMASK, SDL_TOUCH_MOUSEID),
                   MouseButton(SDL_MOUSEBUTTONUP, 51, 101, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                   Finger(SDL_FINGERUP, 3, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID),
                   Finger(SDL_FINGERUP, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)});
  ExpectEvents(out, {{InputEventType::PointerDown, 1, {49.5f, 99.5f}}, {InputEventType::PointerUp, 1, {49.5f, 99.5f}}});
}

TEST_F(SdlInputTranslatorTest, FingersTakeTheLowestFreePointerId) {
  // Finger 100 takes id 1 and frees it on release, so finger 300 gets 1 again while finger 200
  // keeps 2. Finger 999 never went down, so its motion is dropped. Fractions 0 and 1 land on the
  // edge pixels 0 and 99, not outside the drawable.
  auto out =
      Feed({Finger(SDL_FINGERDOWN, 100, 0, 0), Finger(SDL_FINGERDOWN, 200, 1, 1), Finger(SDL_FINGERMOTION, 200, 1, 0),
            Finger(SDL_FINGERUP, 100, 0, 0), Finger(SDL_FINGERDOWN, 300, 0, 1), Finger(SDL_FINGERMOTION, 999, 0, 0)});
  ExpectEvents(out, {{InputEventType::PointerDown, 1, {0, 199}},
                     {InputEventType::PointerDown, 2, {99, 0}},
                     {InputEventType::PointerMove, 2, {99, 199}},
                     {InputEventType::PointerUp, 1, {0, 199}},
                     {InputEventType::PointerDown, 1, {0, 0}}});
}

TEST_F(SdlInputTranslatorTest, FocusLossCancelsEveryPointerThatIsDown) {
  // The cancels come before FocusLost and carry each pointer's last position. The mouse release
  // that arrives afterwards belongs to a pointer already ended, so it must give nothing.
  auto out = Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), Finger(SDL_FINGERDOWN, 5, 0, 0),
                   Window(SDL_WINDOWEVENT_FOCUS_LOST), MouseButton(SDL_MOUSEBUTTONUP, 10, 20),
                   Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
  ExpectEvents(out, {{InputEventType::PointerDown, 0, {10, 179}},
                     {InputEventType::PointerDown, 1, {0, 199}},
                     {InputEventType::PointerCancel, 0, {10, 179}},
                     {InputEventType::PointerCancel, 1, {0, 199}},
                     {InputEventType::FocusLost, 0, {}},
                     {InputEventType::FocusGained, 0, {}}});
}

TEST_F(SdlInputTranslatorTest, ReleaseNobodySawEndsThePointerAtTheNextMotion) {
  // A motion with no button held proves the release was missed. It becomes the PointerUp, at its
  // own position (199 - 40 = 159), and the next motion finds no pointer down.
  auto out = Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), MouseMotion(30, 40, 0), MouseMotion(31, 41, 0)});
  ExpectEvents(out, {{InputEventType::PointerDown, 0, {10, 179}}, {InputEventType::PointerUp, 0, {30, 159}}});
}

namespace {

struct LeaveCase {
  const char* name;
  bool captured;
  bool cancelled;
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class SdlMouseLeave : public ::testing::TestWithParam<LeaveCase> {};

}  // namespace

// While the mouse is captured its release still arrives from outside the window, so leaving must
// not end the drag. Without capture the pointer is cancelled on leaving, and a late release adds
// no third event.
TEST_P(SdlMouseLeave, CancelsOnlyWhenTheReleaseCouldBeLost) {
  SdlInputTranslator input;
  input.SetGeometry(100, 200, 100, 200);
  std::vector<InputEvent> out;
  input.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), out);
  input.SetMouseCaptured(GetParam().captured);
  input.Translate(Window(SDL_WINDOWEVENT_LEAVE), out);
  // x = 150 lies outside the window, which is 100 wide.
  input.Translate(MouseButton(SDL_MOUSEBUTTONUP, 150, 20), out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].type, GetParam().cancelled ? InputEventType::PointerCancel : InputEventType::PointerUp);
  EXPECT_FALSE(input.MouseDown());
}

INSTANTIATE_TEST_SUITE_P(Render, SdlMouseLeave,
                         ::testing::Values(LeaveCase{"Captured", true, false}, LeaveCase{"NotCaptured", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlInputTranslatorTest, PauseAndResumeArriveOnceFromEitherSource) {
  // The app events and the window events can both report one change. The second report is
  // swallowed because the state is already set, yet a later minimise and restore must give a new
  // pair. The finger is cancelled before Pause goes out.
  auto out =
      Feed({Finger(SDL_FINGERDOWN, 1, 0, 0), Plain(SDL_APP_WILLENTERBACKGROUND), Window(SDL_WINDOWEVENT_MINIMIZED),
            Plain(SDL_APP_DIDENTERFOREGROUND), Window(SDL_WINDOWEVENT_RESTORED), Window(SDL_WINDOWEVENT_MINIMIZED),
            Window(SDL_WINDOWEVENT_RESTORED), Plain(SDL_QUIT)});
  ExpectEvents(out, {{InputEventType::PointerDown, 1, {0, 199}},
                     {InputEventType::PointerCancel, 1, {0, 199}},
                     {InputEventType::Pause, 0, {}},
                     {InputEventType::Resume, 0, {}},
                     {InputEventType::Pause, 0, {}},
                     {InputEventType::Resume, 0, {}},
                     {InputEventType::Quit, 0, {}}});
}

namespace {
// A non-zero repeat marks a key press generated by holding the key down.
SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0, Uint32 type = SDL_KEYDOWN) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}
}  // namespace

TEST_F(SdlInputTranslatorTest, EscapeAndThePhonesBackButtonGoBackOncePerPress) {
  // The held repeat and the key release give nothing, so Escape counts once; SDLK_AC_BACK gives
  // the second Back. Space and Backspace are no back keys.
  auto out = Feed({Key(SDLK_ESCAPE), Key(SDLK_ESCAPE, 1), Key(SDLK_ESCAPE, 0, SDL_KEYUP), Key(SDLK_AC_BACK),
                   Key(SDLK_SPACE), Key(SDLK_BACKSPACE)});
  ExpectEvents(out, {{InputEventType::Back, 0, {}}, {InputEventType::Back, 0, {}}});
}
