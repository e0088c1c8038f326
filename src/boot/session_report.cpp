/*
 * Takes a snapshot of the running game as one JSON object. BuildSessionReport reads the engine,
 * the GUI and the scenes itself, calls the local helpers for prefs, level, coil and thread, and
 * leaves the rest to builders from the other report headers. Those either return a value that is
 * stored under a key here, or get the whole object and add to it. The local helpers look their
 * objects up afresh on each call, and a missing level, coil or thread controller becomes JSON
 * null, so its key is still present.
 */
#include "boot/session_report.h"

#include "boot/pref_table.h"
#include "boot/report_ads.h"
#include "boot/report_analytics.h"
#include "boot/report_brush.h"
#include "boot/report_decoration_stage.h"
#include "boot/report_decorations.h"
#include "boot/report_files.h"
#include "boot/report_gallery.h"
#include "boot/report_play.h"
#include "boot/report_rewards.h"
#include "boot/report_result.h"
#include "boot/report_score.h"
#include "boot/report_scoring.h"
#include "boot/report_settings.h"
#include "boot/report_services.h"
#include "boot/report_share.h"
#include "boot/report_shop.h"
#include "boot/report_store.h"
#include "coil/coil.h"
#include "coil/coil_rotation.h"
#include "coil/deform_element.h"
#include "coil/thread_controller.h"
#include "coil/thread_movement.h"
#include "coil/thread_object.h"
#include "core/game_controller.h"
#include "core/ingame_key.h"
#include "core/level.h"
#include "gui/gui_manager.h"
#include "model/saves/saves.h"
#include "platform/components/renderers.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/ui/ui_query.h"

namespace sw {

namespace {

using nlohmann::json;

json Vec(const Vector3& v) { return json::array({v.x, v.y, v.z}); }
json Col(const Color& c) { return json::array({c.r, c.g, c.b, c.a}); }

// Starting from an empty object makes an empty table come out as {} and not as null. Should two
// entries share a key, the later one's value stays.
json Prefs() {
  json p = json::object();
  for (const PrefEntry& e : PrefTable()) p[std::string(e.key)] = e.read();
  return p;
}

json LevelReport() {
  GameController* gc = GameController::Instance();
  Level* level = gc ? gc->CurrentLevel() : nullptr;
  if (!level) return nullptr;
  json l;
  l["index"] = level->Index();
  l["levelIndex"] = level->LevelIndex();
  l["state"] = std::string(LevelStateName(level->CurrentLevelState()));
  l["stageTime"] = level->CurrentStageTime();
  json times = json::object();
  for (auto& [state, t] : level->TimeByStage()) times[std::string(LevelStateName(state))] = t;
  l["timeByStage"] = times;
  l["started"] = level->IsStarted();
  json key = json::object();
  IngameKey* k = level->Key();
  // A level may have no key, so the pointer is tested before each use. All three flags are then
  // false, which means "taken" alone cannot tell a missing key from one still waiting: read it
  // together with "present".
  key["present"] = k != nullptr;
  key["shown"] = k != nullptr && k->gameObject()->activeInHierarchy();
  key["taken"] = k != nullptr && !k->IsKeyActive();
  l["key"] = key;
  return l;
}

json CoilReport() {
  GameController* gc = GameController::Instance();
  Coil* coil = gc ? gc->GetCoil() : nullptr;
  if (!coil) return nullptr;
  json c;
  CoilRotation* rot = coil->GetComponent<CoilRotation>();
  // A coil without a rotation component reports 0, the same as a coil at rest.
  c["speedFactor"] = rot ? rot->RotationSpeedFactor() : 0.0f;
  json rings = json::array();
  // Hidden rings are listed too, so a ring keeps its index when it is switched off; "active" tells
  // the two apart.
  for (DeformElement* e : coil->AllElements()) {
    json r;
    r["height"] = e->Height();
    r["start"] = e->StartHeight();
    r["target"] = e->TargetHeight();
    r["available"] = e->IsAvailable();
    r["active"] = e->gameObject()->activeInHierarchy();
    r["materialId"] = e->MaterialId();
    r["color"] = Col(e->GetColor());
    rings.push_back(r);
  }
  c["rings"] = rings;
  return c;
}

json ThreadReport() {
  GameController* gc = GameController::Instance();
  ThreadController* tc = gc ? gc->GetThreadController() : nullptr;
  if (!tc) return nullptr;
  json t;
  ThreadMovement* move = tc->GetComponent<ThreadMovement>();
  // Each link of this chain may be missing. The report then still has its full shape, with
  // "active" false and "ends" an empty array.
  ThreadObject* thread = move ? move->_thread.Get() : nullptr;
  LineRenderer* line = thread ? thread->GetLineRenderer() : nullptr;
  t["active"] = thread != nullptr && thread->gameObject()->activeInHierarchy();
  json ends = json::array();
  if (line)
    for (auto& p : line->positions) ends.push_back(Vec(p));
  t["ends"] = ends;
  t["guide"] = Vec(tc->transform()->position());
  return t;
}

}  // namespace

json BuildSessionReport() {
  Engine& e = Engine::Current();
  json r;
  r["frame"] = e.frameCount;
  r["time"] = e.time;
  GUIManager* gui = GUIManager::Instance();
  GUIScreen* active = gui ? gui->ActiveScreen() : nullptr;
  // Both branches are wrapped in json because the conditional operator needs one common type; with
  // no screen up the value is null.
  r["screen"] = active ? json(std::string(ScreenTypeName(active->ScreenType()))) : json(nullptr);
  r["cover"] = gui ? gui->IsTransactionShown() : false;
  r["scenes"] = SceneManager::LoadedSceneNames();
  Scene* scene = SceneManager::GetActiveScene();
  r["activeScene"] = scene ? json(scene->name()) : json(nullptr);
  r["prefs"] = Prefs();
  r["buttons"] = UIQuery::ActiveButtonNames();
  json labels = json::object();
  // Labels are keyed by name, so of several active labels with the same name only the last one's
  // text is kept.
  for (auto& [name, text] : UIQuery::ActiveLabels()) labels[name] = text;
  r["labels"] = labels;
  r["level"] = LevelReport();
  r["coil"] = CoilReport();
  r["thread"] = ThreadReport();
  r["catalogue"] = CatalogueReport();
  r["brush"] = BrushReport();
  r["store"] = StoreReport();
  r["ads"] = AdsReport();
  AddScoringReport(r);
  AddShopReport(r);
  r["collection"] = CollectionReport();
  r["gallery"] = GalleryReport();
  r["share"] = ShareReport();
  AddPlayReport(r);
  AddDecorationStageReport(r);
  // Merges the reward sections in at the top level. update replaces keys that already exist, and
  // the assignments below can replace its keys in turn, so a new section needs a name of its own.
  r.update(RewardReports());
  r["settings"] = SettingsReport();
  r["rateUs"] = RateUsReport();
  r["popup"] = PopupReport();
  r["resultScreen"] = ResultScreenReport();
  AddScoreReport(r);
  r["soft"] = SoftReport();
  AddServicesReport(r);
  r["analytics"] = AnalyticsReport();
  r["files"] = FilesReport();
  return r;
}

}  // namespace sw
