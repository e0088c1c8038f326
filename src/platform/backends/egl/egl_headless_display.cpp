#include "platform/backends/egl/egl_headless_display.h"

#include "platform/backends/sdl_gles/gl_driver_residency.h"
#include "platform/core/log.h"

#include <EGL/eglext.h>

#include <cstring>
#include <string_view>

namespace sw {

namespace {

bool HasExtension(const char* list, std::string_view name) {
  if (!list) return false;
  std::string_view all(list);
  for (std::size_t pos = 0; (pos = all.find(name, pos)) != std::string_view::npos; pos += name.size()) {
    const bool startOk = pos == 0 || all[pos - 1] == ' ';
    const bool endOk = pos + name.size() == all.size() || all[pos + name.size()] == ' ';
    if (startOk && endOk) return true;
  }
  return false;
}

// Every headless display in the process shares one EGLDisplay (EGL hands out the same one for
// the same platform), and eglTerminate would kill every context on it: count the users.
struct SharedEglDisplay {
  EGLDisplay display = EGL_NO_DISPLAY;
  int users = 0;
};
SharedEglDisplay& Shared() {
  static SharedEglDisplay shared;
  return shared;
}

EGLDisplay OpenDisplay() {
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  EGLDisplay display = EGL_NO_DISPLAY;
  // Surfaceless needs no X11, Wayland or GPU device; it is what Mesa offers headless machines.
  if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
    display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (display == EGL_NO_DISPLAY) return EGL_NO_DISPLAY;
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) {
    Log::Error("EGL: cannot initialise (error 0x{:x})", eglGetError());
    return EGL_NO_DISPLAY;
  }
  return display;
}

EGLDisplay AcquireDisplay() {
  SharedEglDisplay& shared = Shared();
  if (shared.users == 0) shared.display = OpenDisplay();
  if (shared.display == EGL_NO_DISPLAY) return EGL_NO_DISPLAY;
  ++shared.users;
  return shared.display;
}

void ReleaseDisplay() {
  SharedEglDisplay& shared = Shared();
  if (shared.users == 0 || --shared.users > 0) return;
  eglTerminate(shared.display);
  eglReleaseThread();
  shared.display = EGL_NO_DISPLAY;
}

}  // namespace

std::unique_ptr<Display> Display::CreateHeadless(int width, int height) {
  return EglHeadlessDisplay::Create(width, height);
}

std::unique_ptr<EglHeadlessDisplay> EglHeadlessDisplay::Create(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error("Headless display: size {}x{} is not drawable", width, height);
    return nullptr;
  }
  std::unique_ptr<EglHeadlessDisplay> self(new EglHeadlessDisplay());
  self->width_ = width;
  self->height_ = height;
  self->display_ = AcquireDisplay();
  if (self->display_ == EGL_NO_DISPLAY) {
    Log::Error("Headless display: no EGL display");
    return nullptr;
  }
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    Log::Error("EGL: no OpenGL ES API (error 0x{:x})", eglGetError());
    return nullptr;
  }
  // The pbuffer bit is what Mesa's surfaceless platform needs to offer any config at all.
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT,
                                     EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_ES3_BIT,
                                     EGL_RED_SIZE,
                                     8,
                                     EGL_GREEN_SIZE,
                                     8,
                                     EGL_BLUE_SIZE,
                                     8,
                                     EGL_ALPHA_SIZE,
                                     8,
                                     EGL_DEPTH_SIZE,
                                     24,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(self->display_, configAttributes, &config, 1, &count) || count == 0) {
    Log::Error("EGL: no RGBA8 + depth GL ES 3 config (error 0x{:x})", eglGetError());
    return nullptr;
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  self->context_ = eglCreateContext(self->display_, config, EGL_NO_CONTEXT, contextAttributes);
  if (self->context_ == EGL_NO_CONTEXT) {
    Log::Error("EGL: cannot create a GL ES 3.0 context (error 0x{:x})", eglGetError());
    return nullptr;
  }
  // A tiny pbuffer only to have something to make current; frames go to the device's own
  // framebuffer. Without one, a surfaceless context will do.
  const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
  self->surface_ = eglCreatePbufferSurface(self->display_, config, pbufferAttributes);
  if (self->surface_ == EGL_NO_SURFACE &&
      !HasExtension(eglQueryString(self->display_, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
    Log::Error("EGL: neither a pbuffer nor a surfaceless context (error 0x{:x})", eglGetError());
    return nullptr;
  }
  if (!eglMakeCurrent(self->display_, self->surface_, self->surface_, self->context_)) {
    Log::Error("EGL: cannot make the context current (error 0x{:x})", eglGetError());
    return nullptr;
  }
  KeepGlDriverLoaded();
  EglHeadlessDisplay* raw = self.get();
  self->device_ = GlesGraphicsDevice::Create([raw] { raw->MakeCurrent(); }, GlesGraphicsDevice::Backbuffer::Offscreen,
                                             width, height);
  if (!self->device_) return nullptr;
  return self;
}

EglHeadlessDisplay::~EglHeadlessDisplay() {
  if (display_ == EGL_NO_DISPLAY) return;
  // The device frees its GL objects, so its context has to outlive it.
  WaitForFrameInFlight();
  device_.reset();
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
  if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
  ReleaseDisplay();
}

void EglHeadlessDisplay::MakeCurrent() {
  if (eglGetCurrentContext() != context_) eglMakeCurrent(display_, surface_, surface_, context_);
}

void EglHeadlessDisplay::Present() {
  // Nothing is shown, so nothing paces the frames as a window's swap does: with only a flush, a
  // software rasteriser queues frame after frame (tens of them, hundreds of megabytes) and then
  // stalls the process for as long as it takes to catch up. Each present waits for the frame
  // before it instead, as a swap chain of two does: one frame is drawn while the next is built,
  // never more.
  GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  WaitForFrameInFlight();
  inFlight_ = drawn;
  device_->EndFrame();
}

void EglHeadlessDisplay::WaitForFrameInFlight() {
  if (!inFlight_) return;
  glClientWaitSync(inFlight_, 0, GL_TIMEOUT_IGNORED);
  glDeleteSync(inFlight_);
  inFlight_ = nullptr;
}

void EglHeadlessDisplay::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  device_->SetBackbufferSize(width, height);
}

}  // namespace sw
