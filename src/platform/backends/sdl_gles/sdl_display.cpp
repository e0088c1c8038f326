#include "platform/backends/sdl_gles/sdl_display.h"

#include "platform/backends/sdl_gles/gl_driver_residency.h"
#include "platform/core/log.h"

#include <string>
#include <string_view>

namespace sw {

std::unique_ptr<Display> Display::CreateWindow(int width, int height, std::string_view title, bool vsync) {
  return SdlDisplay::Create(width, height, title, vsync);
}

std::unique_ptr<SdlDisplay> SdlDisplay::Create(int width, int height, std::string_view title, bool vsync) {
  // One pointer stream: SDL must not invent mouse events from touches or touches from the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The click that focuses the window is a real touch on a phone, so it counts here too.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");

  std::unique_ptr<SdlDisplay> self(new SdlDisplay());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error("Window: SDL video does not start: {}", SDL_GetError());
    return nullptr;
  }
  self->videoInitialised_ = true;
  // With no display server SDL quietly falls back to its invisible drivers: a player would see
  // nothing and wonder. Those drivers are only for whoever asks for them by name (tests, tools).
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
    Log::Error("Window: no display to open a window on (SDL fell back to '{}')", driver);
    return nullptr;
  }

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  // A title bar's height before the window exists to ask; corrected once it does.
  constexpr int ASSUMED_TITLE_BAR = 32;
  self->usable_ = UsableArea();
  const DesktopRect place = PlaceWindow(self->usable_, width, height, ASSUMED_TITLE_BAR);
  const std::string titleText(title);
  self->window_ =
      SDL_CreateWindow(titleText.c_str(), place.x, place.y, place.width, place.height,
                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
  if (!self->window_) {
    Log::Error("Window: cannot create it: {}", SDL_GetError());
    return nullptr;
  }
  int top = 0;
  if (SDL_GetWindowBordersSize(self->window_, &top, nullptr, nullptr, nullptr) == 0 && top > ASSUMED_TITLE_BAR) {
    const DesktopRect again = PlaceWindow(self->usable_, width, height, top);
    SDL_SetWindowSize(self->window_, again.width, again.height);
    SDL_SetWindowPosition(self->window_, again.x, again.y);
  }
  self->context_ = SDL_GL_CreateContext(self->window_);
  if (!self->context_) {
    Log::Error("Window: no GL ES 3.0 context: {}", SDL_GetError());
    return nullptr;
  }
  SDL_GL_MakeCurrent(self->window_, self->context_);
  KeepGlDriverLoaded();
  if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0)
    Log::Info("Window: vsync {} not available: {}", vsync ? "on" : "off", SDL_GetError());

  self->UpdateGeometry(nullptr);
  SdlDisplay* raw = self.get();
  self->device_ = GlesGraphicsDevice::Create([raw] { raw->MakeCurrent(); }, GlesGraphicsDevice::Backbuffer::Default,
                                             self->drawableWidth_, self->drawableHeight_);
  if (!self->device_) return nullptr;
  const WindowGeometry g = *self->Geometry();
  Log::Info("Window: {}x{} units at {},{} on a usable {}x{}, {}x{} pixels, video driver {}", g.window.width,
            g.window.height, g.window.x, g.window.y, g.usable.width, g.usable.height, self->drawableWidth_,
            self->drawableHeight_, SDL_GetCurrentVideoDriver());
  return self;
}

DesktopRect SdlDisplay::UsableArea() {
  SDL_Rect r{};
  if (SDL_GetDisplayUsableBounds(0, &r) != 0 && SDL_GetDisplayBounds(0, &r) != 0) return {};
  return {r.x, r.y, r.w, r.h};
}

std::optional<WindowGeometry> SdlDisplay::Geometry() const {
  WindowGeometry g;
  SDL_GetWindowPosition(window_, &g.window.x, &g.window.y);
  SDL_GetWindowSize(window_, &g.window.width, &g.window.height);
  g.usable = usable_;
  return g;
}

SdlDisplay::~SdlDisplay() {
  // The device frees its GL objects, so the context has to outlive it.
  device_.reset();
  if (mouseCaptured_) SDL_CaptureMouse(SDL_FALSE);
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoInitialised_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Nobody else uses SDL any more: let it free its remaining state.
    if (SDL_WasInit(0) == 0) SDL_Quit();
  }
}

void SdlDisplay::MakeCurrent() {
  if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
}

void SdlDisplay::UpdateGeometry(std::vector<InputEvent>* out) {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  input_.SetGeometry(ww, wh, dw, dh);
  if (dw == drawableWidth_ && dh == drawableHeight_) return;
  drawableWidth_ = dw;
  drawableHeight_ = dh;
  if (device_) device_->SetBackbufferSize(dw, dh);
  if (out) out->push_back(InputEvent::Resize(dw, dh));
}

void SdlDisplay::Present() {
  SDL_GL_SwapWindow(window_);
  device_->EndFrame();
}

void SdlDisplay::PollEvents(std::vector<InputEvent>& out) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_WINDOWEVENT &&
        (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)) {
      UpdateGeometry(&out);
      continue;
    }
    input_.Translate(event, out);
  }
  // Hold the mouse while its button is down, so a release outside the window still arrives.
  const bool wantCapture = input_.MouseDown();
  if (wantCapture != mouseCaptured_) {
    const bool ok = SDL_CaptureMouse(wantCapture ? SDL_TRUE : SDL_FALSE) == 0;
    mouseCaptured_ = wantCapture && ok;
    input_.SetMouseCaptured(mouseCaptured_);
  }
}

void SdlDisplay::SetTitle(std::string_view title) {
  const std::string text(title);
  SDL_SetWindowTitle(window_, text.c_str());
}

void SdlDisplay::SetSize(int width, int height) {
  if (width > 0 && height > 0) SDL_SetWindowSize(window_, width, height);
}

}  // namespace sw
