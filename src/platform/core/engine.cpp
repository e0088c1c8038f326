#include "platform/core/engine.h"

#include "platform/core/assert.h"
#include "platform/core/time.h"

namespace sw {

namespace {
Engine* g_current = nullptr;
}

Engine::Engine() : previous_(g_current) { g_current = this; }

Engine::~Engine() {
  // Everything goes through its OnDisable/OnDestroy while this engine is still current.
  Engine* saved = g_current;
  g_current = this;
  scenes_.ResetAll();
  world_.DestroyEverything();
  tasks_.Clear();
  g_current = saved == this ? previous_ : saved;
}

Engine& Engine::Current() {
  SW_ASSERT(g_current, "no engine is running");
  return *g_current;
}

Engine* Engine::CurrentOrNull() { return g_current; }

std::size_t Engine::NextModuleSlot() {
  static std::size_t next = 0;
  return next++;
}

void Engine::Frame(float dt) {
  // 0. Clocks.
  ++frameCount;
  deltaTime = dt;
  time += static_cast<double>(dt);
  // 1. Pointer events into the UI event system.
  if (hooks_.input) hooks_.input();
  // 2. Start, then Update, of active components in enable order.
  world_.RunStartAndUpdate();
  // 3. Scene operations asked for in earlier frames complete; then the tasks that are due.
  scenes_.ProcessPending(frameCount);
  tasks_.RunDue(false);
  // 4. LateUpdate.
  world_.RunLateUpdate();
  // 5. Cameras by depth, then the UI.
  if (hooks_.render) hooks_.render();
  // 6. End-of-frame tasks see the finished frame.
  inEndOfFrame = true;
  tasks_.RunDue(true);
  inEndOfFrame = false;
  // 7. Deferred destruction, last, so nothing above walks a freed object.
  world_.RunDeferredDestruction(time);
}

void Engine::SetFocus(bool f) {
  if (focused == f) return;
  focused = f;
  world_.BroadcastFocus(f);
}

void Engine::SetPaused(bool paused) { world_.BroadcastPause(paused); }

// ---------------------------------------------------------------------------------------------

float Time::deltaTime() { return Engine::Current().deltaTime; }
float Time::time() { return static_cast<float>(Engine::Current().time); }
std::uint64_t Time::frameCount() { return Engine::Current().frameCount; }
float Time::realtimeSinceStartup() {
  auto d = std::chrono::steady_clock::now() - Engine::Current().startedAt;
  return std::chrono::duration<float>(d).count();
}

int Screen::width() { return Engine::Current().screenWidth; }
int Screen::height() { return Engine::Current().screenHeight; }
void Screen::SetSize(int w, int h) {
  Engine& e = Engine::Current();
  if (e.screenWidth == w && e.screenHeight == h) return;
  e.screenWidth = w;
  e.screenHeight = h;
  OnSizeChanged.Raise(w, h);
}

void Application::SetTargetFrameRate(int fps) { Engine::Current().targetFrameRate = fps; }
int Application::targetFrameRate() { return Engine::Current().targetFrameRate; }
bool Application::isFocused() { return Engine::Current().focused; }
void Application::Quit() { Engine::Current().quitRequested = true; }
bool Application::quitRequested() { return Engine::Current().quitRequested; }

}  // namespace sw
