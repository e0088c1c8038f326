// spoolwright in a browser page. The page owns the loop: each frame is one call of its animation
// callback, so nothing here may block. The session lives for the life of the page.
#include "boot/command_line.h"
#include "boot/game_session.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/input_event.h"
#include "platform/services/http_client.h"
#include "platform/services/services.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_query.h"

#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace sw;

namespace {

// A tab that was hidden resumes with one frame of at most this much time, as a stalled window
// frame does on the desktop.
constexpr float MAX_FRAME_TIME = 1.0f / 3.0f;

// Where the page's file system keeps things: the packed resources, and the folder the page's
// start-up script mounts on the browser's persistent storage and fills from it before main runs.
constexpr const char* RESOURCES = "/assets";
constexpr const char* GENERATED_RESOURCES = "/generated";
constexpr const char* DATA_DIR = "/data";

struct Page {
  std::unique_ptr<GameSession> session;
  std::vector<InputEvent> events;
  double lastFrameMs = 0;
  bool paused = false;
  bool firstFrameDrawn = false;
  std::string reply;  // what the last page hook returned, kept alive for the caller to read
  // Downloads a page hook started through the game's own client, by their number.
  std::map<int, std::unique_ptr<HttpTransfer>> downloads;
  int nextDownload = 1;
};

Page* page = nullptr;

// What the page's finger, focus and size do to the game; the same mapping as the desktop window.
void Deliver(GameSession& session, const std::vector<InputEvent>& events) {
  for (const InputEvent& e : events) {
    EventSystem::HandleInputEvent(e);
    switch (e.type) {
      case InputEventType::FocusGained: session.engine().SetFocus(true); break;
      case InputEventType::FocusLost: session.engine().SetFocus(false); break;
      case InputEventType::Pause: session.engine().SetPaused(true); break;
      case InputEventType::Resume: session.engine().SetPaused(false); break;
      case InputEventType::Resize: Screen::SetSize(e.width, e.height); break;
      default: break;
    }
  }
}

// Saves are written to the in-memory file system; the page copies what changed to the browser's
// storage at the end of the frame that wrote it (see pre.js).
EM_JS(void, PersistChangedFiles, (), {
  if (Module.swPersist) Module.swPersist();
});
EM_JS(void, TellFirstFrame, (), {
  if (Module.swFirstFrame) Module.swFirstFrame();
});

// A hidden tab gets no animation frames, so its pause has to be delivered when the page says it
// goes, not at a frame: the game saves on pause, and a hidden tab may never come back.
void SetPaused(bool paused) {
  if (!page || !page->session || paused == page->paused) return;
  page->paused = paused;
  const InputEvent e = InputEvent::Of(paused ? InputEventType::Pause : InputEventType::Resume);
  Deliver(*page->session, {e});
  if (paused) PersistChangedFiles();
  // Time spent hidden is not game time.
  page->lastFrameMs = emscripten_get_now();
}

int WatchWindow(void*, SDL_Event* event) {
  if (event->type != SDL_WINDOWEVENT) return 0;
  if (event->window.event == SDL_WINDOWEVENT_HIDDEN) SetPaused(true);
  if (event->window.event == SDL_WINDOWEVENT_SHOWN) SetPaused(false);
  return 0;
}

void Frame() {
  GameSession& session = *page->session;
  const double now = emscripten_get_now();
  const float dt = std::min(MAX_FRAME_TIME, static_cast<float>((now - page->lastFrameMs) / 1000.0));
  page->lastFrameMs = now;
  page->events.clear();
  session.display().PollEvents(page->events);
  Deliver(session, page->events);
  session.Frame(dt);
  PersistChangedFiles();
  if (!page->firstFrameDrawn && session.LastFrameHasPicture()) {
    page->firstFrameDrawn = true;
    TellFirstFrame();
  }
}

}  // namespace

// Hooks for the page and its tests: the same state report the desktop harness writes, and where a
// named button is, so a test can touch it as a player would.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* sw_report() {
  if (!page || !page->session) return "null";
  nlohmann::json report = page->session->Report();
  // Whether the page has told the game it went to the background (a hidden tab).
  report["page"] = {{"paused", page->paused}};
  page->reply = report.dump();
  return page->reply.c_str();
}

/// Starts a download through the client the game's services use (GET, or POST with a body), with
/// the game's own time-out and size cap rules; returns its number for sw_download_result.
EMSCRIPTEN_KEEPALIVE int sw_download(const char* url, const char* body, int timeoutMs, int maxBytes) {
  HttpRequest request;
  request.url = url;
  if (body && *body) {
    request.method = HttpMethod::Post;
    request.body = body;
    request.contentType = "application/json";
  }
  request.timeout = std::chrono::milliseconds(timeoutMs);
  request.maxResponseBytes = static_cast<std::size_t>(maxBytes);
  const int id = page->nextDownload++;
  page->downloads[id] = Services::Http().Start(std::move(request));
  return id;
}

/// null while the download runs, then {"error":..,"status":..,"body":..,"message":..}; a number
/// never given or already dropped: {"error":"Unknown"}.
EMSCRIPTEN_KEEPALIVE const char* sw_download_result(int id) {
  auto it = page->downloads.find(id);
  if (it == page->downloads.end()) return "{\"error\":\"Unknown\"}";
  if (!it->second->Done()) return "null";
  const HttpResponse& r = it->second->Response();
  page->reply =
      nlohmann::json{{"error", HttpErrorName(r.error)}, {"status", r.status}, {"body", r.body}, {"message", r.message}}
          .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return page->reply.c_str();
}

/// Drops a download's handle, which cancels it if it still runs.
EMSCRIPTEN_KEEPALIVE void sw_download_drop(int id) { page->downloads.erase(id); }

/// The button's centre in the canvas's pixels, origin bottom-left, and the canvas's size:
/// {"x":..,"y":..,"width":..,"height":..}, or null when no such button is on screen.
EMSCRIPTEN_KEEPALIVE const char* sw_button(const char* name) {
  if (!page || !page->session) return "null";
  std::optional<Vector2> at = UIQuery::ButtonScreenCenter(name);
  if (!at) return "null";
  Display& d = page->session->display();
  page->reply = nlohmann::json{{"x", at->x}, {"y", at->y}, {"width", d.Width()}, {"height", d.Height()}}.dump();
  return page->reply.c_str();
}
}

int main() {
  // Diagnostics go to standard error, which the page shows in its console.
  spdlog::set_default_logger(spdlog::stderr_color_mt("spoolwright"));
  spdlog::set_pattern("%l %v");
  setenv("SPOOLWRIGHT_ASSETS", RESOURCES, 1);
  setenv("SPOOLWRIGHT_GENERATED_ASSETS", GENERATED_RESOURCES, 1);

  SessionOptions options;
  options.display = DisplayMode::Window;
  // The page's style sizes the canvas (a portrait column); the window follows it.
  options.width = 0;
  options.height = 0;
  options.dataDir = DATA_DIR;
  options.fallbackToNullDisplay = false;

  page = new Page();
  page->session = std::make_unique<GameSession>(options);
  if (!page->session->ok()) {
    Log::Error("The game could not start (see above)");
    return EXIT_RUN_FAILED;
  }
  SDL_AddEventWatch(WatchWindow, nullptr);
  page->lastFrameMs = emscripten_get_now();
  // No frame rate of our own: the browser calls once per display refresh, and not at all while
  // the tab is hidden.
  emscripten_set_main_loop(Frame, 0, false);
  return EXIT_OK;
}
