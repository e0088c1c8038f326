/*
 * Builds the JSON that explains a level's score twice over: the numbers the result was computed
 * from, and the texts and bars the result screen shows for them. AddScoreReport adds to a report
 * whose "result" and "resultScreen" sections are already in place, so it has to run after the code
 * that fills them. The first part is read from the level's stored result and the second from the
 * live UI objects, so a reader can compare the two.
 */
#include "boot/report_score.h"

#include "core/game_controller.h"
#include "core/level.h"
#include "gui/gui_manager.h"
#include "ui/result_screen.h"

namespace sw {

using nlohmann::json;

namespace {

json MeasureJson(const ProgressBreakdown& b, const ProgressBreakdown::Measure& m) {
  json j;
  j["value"] = m.value;
  j["weight"] = m.weight;
  j["asked"] = m.asked;
  j["share"] = b.Share(m);
  return j;
}

// A label that is missing or hidden reads as null, which keeps it apart from a visible label with
// an empty text.
json TextOf(const Ref<Text>& t) {
  Text* text = t.Get();
  return text && text->gameObject()->activeInHierarchy() ? json(text->text()) : json(nullptr);
}

json RowJson(const GUIResultBreakdown::Row& row) {
  json j;
  j["percent"] = TextOf(row._percent);
  j["weight"] = TextOf(row._weight);
  j["note"] = TextOf(row._note);
  RectTransform* fill = row._fill.Get();
  // Unlike the labels, the bar is read even when its object is inactive.
  j["fill"] = fill ? json(fill->sizeDelta().x) : json(nullptr);
  return j;
}

}  // namespace

json BreakdownJson(const ProgressBreakdown& b) {
  json j;
  j["form"] = MeasureJson(b, b.form);
  j["color"] = MeasureJson(b, b.color);
  j["decor"] = MeasureJson(b, b.decor);
  j["bonus"] = b.bonus;
  j["general"] = b.General();
  j["progress"] = b.Progress();
  return j;
}

void AddScoreReport(json& report) {
  // contains comes first because operator[] would insert a null entry under a key that is absent.
  if (report.contains("result") && report["result"].is_object()) {
    GameController* gc = GameController::Instance();
    Level* level = gc ? gc->CurrentLevel() : nullptr;
    // info points into the level's own result, so it is used at once and not kept.
    const auto* info = level && level->ResultInfo() ? &*level->ResultInfo() : nullptr;
    report["result"]["breakdown"] = info && info->_breakdown ? BreakdownJson(*info->_breakdown) : json(nullptr);
  }
  if (!report.contains("resultScreen") || !report["resultScreen"].is_object()) return;
  GUIManager* gui = GUIManager::Instance();
  auto* screen = gui ? dynamic_cast<ResultScreen*>(gui->FindScreen(ScreenTypes::Result)) : nullptr;
  if (!screen) return;
  json& r = report["resultScreen"];
  GUIResultBreakdown* rows = screen->_guiBreakdown.Get();
  if (rows && rows->IsShown()) {
    json b;
    b["form"] = RowJson(rows->_form);
    b["color"] = RowJson(rows->_color);
    b["decor"] = RowJson(rows->_decor);
    b["bonus"] = TextOf(rows->_bonusLabel);
    r["breakdown"] = b;
  } else {
    r["breakdown"] = nullptr;
  }
  ResultGhost* ghost = screen->_ghost.Get();
  if (!ghost) {
    r["compare"] = nullptr;
    return;
  }
  json c;
  c["shown"] = ghost->IsShown();
  c["rings"] = ghost->RingCount();
  c["button"] = TextOf(ghost->_toggleLabel);
  r["compare"] = c;
}

}  // namespace sw
