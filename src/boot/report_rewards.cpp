/*
 * Reports the chest room, the gift screen and the key count, and opens those screens for a script
 * step. Screen details come from the active screen, while the room number, the visit and the gift
 * item come from saved or model state and are reported even when no such screen is up. A step is
 * recognised by IsRewardStep, validated by CheckRewardStep and only then run by RunRewardStep.
 */
#include "boot/report_rewards.h"

#include "gui/gui_manager.h"
#include "gui/reward_route.h"
#include "meta/chest_room_controller.h"
#include "meta/chest_room_screen.h"
#include "meta/gift_screen.h"
#include "model/chest_room_visit.h"
#include "model/saves/saves.h"

namespace sw {

namespace {

using nlohmann::json;

json Id(const std::string& id) { return id.empty() ? json(nullptr) : json(id); }

// A prize as the report names it: its id, and its text for prizes that are not skins.
json Prize(const std::string& id) {
  ChestRoomController* controller = ChestRoomController::Instance();
  // Without a controller or a matching reward only the id is reported, and "description" is left
  // out.
  IChestRoomReward* reward = controller ? controller->FindReward(id) : nullptr;
  json p = {{"id", Id(id)}};
  if (reward && !reward->Description().empty()) p["description"] = reward->Description();
  return p;
}

// Only the active screen counts: one that exists but is not active gives null, as does one whose
// class is not T.
template <class T>
T* ActiveScreen(ScreenTypes type) {
  GUIManager* gui = GUIManager::Instance();
  GUIScreen* s = gui ? gui->ActiveScreen() : nullptr;
  return s && s->ScreenType() == type ? dynamic_cast<T*>(s) : nullptr;
}

json ChestRoomReport() {
  json c;
  ChestRoomScreen* screen = ActiveScreen<ChestRoomScreen>(ScreenTypes::ChestRoom);
  c["shown"] = screen != nullptr;
  c["roomNumber"] = Saves::ChestRoomNumber().Value();
  const std::optional<ChestRoomVisit> visit = ChestRoomVisit::Current();
  json opened = json::array(), prizes = json::array();
  if (visit) {
    // The prizes are stored in opening order, so prize k belongs to the k-th opened chest, not to
    // chest number k. Opened chests {4, 0} report chest 5 with the first prize and chest 1 with
    // the second. The prize list must be at least as long as the opened list.
    for (std::size_t k = 0; k < visit->_openedChests.size(); ++k) {
      json o = Prize(visit->_prizes[k]);
      o["chest"] = visit->_openedChests[k] + 1;
      opened.push_back(o);
    }
    for (const std::string& id : visit->_prizes) prizes.push_back(Prize(id));
  }
  c["opened"] = opened;
  c["prizes"] = prizes;
  // A negative index means the visit has no major prize, so the sign is tested before the cast to
  // an unsigned index.
  c["major"] =
      visit && visit->_major >= 0 ? Prize(visit->_prizes[static_cast<std::size_t>(visit->_major)]) : json(nullptr);
  // Counts the key icons visible on the screen, which is separate from the saved key count that
  // RewardReports adds.
  int keysShown = 0;
  if (screen)
    for (const Ref<GameObject>& k : screen->_keys)
      if (GameObject* g = k.Get(); g && g->activeInHierarchy()) ++keysShown;
  c["keysShown"] = keysShown;
  c["videoPending"] = screen && screen->IsVideoPending();
  return c;
}

json GiftReport() {
  json g;
  GiftScreen* screen = ActiveScreen<GiftScreen>(ScreenTypes::Gift);
  g["shown"] = screen != nullptr;
  g["item"] = Id(Saves::CurrentGiftItemId().Value());
  g["progress"] = Saves::CurrentGiftItemProgress().Value();
  // The keys below exist only while the gift screen is active; the item and progress above come
  // from the saves.
  if (screen) {
    IChestRoomReward* reward = screen->Reward();
    g["prize"] = reward ? Prize(reward->RewardId()) : json(nullptr);
    g["target"] = screen->TargetProgress();
    g["percent"] = screen->_percentLabel.Get() ? json(screen->_percentLabel.Get()->text()) : json(nullptr);
    g["filled"] = screen->IsFilled();
    g["choice"] = screen->IsGiftChecking();
    g["videoPending"] = screen->IsVideoPending();
  }
  return g;
}

}  // namespace

json RewardReports() {
  return {{"chestRoom", ChestRoomReport()}, {"gift", GiftReport()}, {"keys", Saves::ChestKeysCount().Value()}};
}

bool IsRewardStep(const std::string& key) { return key == "rewardScreen"; }

std::string CheckRewardStep(const json& value) {
  // Tested before get<std::string>(), which throws on a non-string.
  if (value.is_string()) {
    const std::string v = value.get<std::string>();
    if (v == "next" || v == "chestRoom" || v == "gift") return {};
  }
  return "rewardScreen wants \"next\", \"chestRoom\" or \"gift\", got " + value.dump();
}

// Expects a value that CheckRewardStep accepted, since anything but "next" and "chestRoom" opens
// the gift screen. It runs no frames itself, so success means the screen was asked for, not that
// it is already up.
bool RunRewardStep(const std::string& value, std::string& error) {
  GUIManager* gui = GUIManager::Instance();
  if (!gui) return error = "no screen manager is running", false;
  // "next" leaves the choice of screen to the game's own routing, while the other two values
  // bypass it.
  if (value == "next")
    ShowChestRoomOrGift();
  else
    gui->ShowScreen(value == "chestRoom" ? ScreenTypes::ChestRoom : ScreenTypes::Gift);
  return true;
}

}  // namespace sw
