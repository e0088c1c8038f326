/*
 * Shows what the result screen displays, next to the saved soft currency and key balances.
 * Comparing label texts with the raw numbers lets a reader tell a display error from a wrong
 * value.
 */
#include "boot/report_result.h"

#include "gui/gui_manager.h"
#include "model/saves/saves.h"
#include "platform/core/object.h"
#include "ui/result_screen.h"

namespace sw {

using nlohmann::json;

namespace {

ResultScreen* Screen() {
  GUIManager* gui = GUIManager::Instance();
  return gui ? dynamic_cast<ResultScreen*>(gui->FindScreen(ScreenTypes::Result)) : nullptr;
}

// Null marks a label that is not there, as distinct from one with empty text.
json TextOf(const Ref<Text>& t) { return t.Get() ? json(t.Get()->text()) : json(nullptr); }

}  // namespace

json ResultScreenReport() {
  ResultScreen* s = Screen();
  if (!s) return nullptr;
  json r;
  r["shown"] = s->isActiveAndEnabled();
  const LevelResultInfo* result = s->Result();
  // The screen can exist before it has been given a result.
  r["progress"] = result ? json(result->_progress) : json(nullptr);
  r["reward"] = s->Reward();
  r["multiplier"] = s->_adsRewardMultiplier;
  r["income"] = TextOf(s->_incomeLabel);
  r["adsIncome"] = TextOf(s->_adsIncomeLabel);
  r["claimed"] = s->IsClaimed();
  r["waitingForVideo"] = s->IsWaitingForVideo();
  // These four keys are absent, not null, when the screen has no progress widget.
  if (GUIResultProgress* p = s->_guiProgress.Get()) {
    r["progressLabel"] = TextOf(p->_progressLabel);
    r["starsLit"] = p->LitStars();
    r["counting"] = p->IsAnimating();
    r["barWidth"] = p->BarWidth();
  }
  return r;
}

// Read straight from the saves, so it works without a result screen.
json SoftReport() {
  json s;
  s["balance"] = Saves::SoftCurrency().Value();
  s["keys"] = Saves::ChestKeysCount().Value();
  return s;
}

}  // namespace sw
