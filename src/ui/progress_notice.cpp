#include "ui/progress_notice.h"

#include "platform/core/engine.h"

namespace sw {

namespace {
struct NoticeState {
  bool requested = false;
  bool shown = false;
};
// Per engine: a new run (or a test's fresh engine) starts without a notice.
NoticeState& State() { return Engine::Current().Module<NoticeState>(); }
}  // namespace

void ProgressNotice::Request() { State().requested = true; }

bool ProgressNotice::IsRequested() { return State().requested; }

void ProgressNotice::Start() {
  NoticeState& st = State();
  if (!st.requested || st.shown) return;
  st.shown = true;
  if (GameObject* panel = _panel.Get()) panel->SetActive(true);
  StartTask(HideLater());
}

Task ProgressNotice::HideLater() {
  co_await Seconds(SHOW_SECONDS);
  Hide();
}

void ProgressNotice::Hide() {
  if (GameObject* panel = _panel.Get()) panel->SetActive(false);
}

void ProgressNotice::OnPointerClick(PointerEventData&) { Hide(); }

}  // namespace sw
