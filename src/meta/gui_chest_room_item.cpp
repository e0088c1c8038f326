/*
 * Drives the prize displays through active flags and animator triggers. Show starts a delayed task
 * that makes a chest appear, a tap raises OnClicked, and OpenReward or ShowOpened puts the prize
 * up. _isOpen links these steps: it silences taps on an opened chest and picks the trigger once
 * the delay is over.
 */
#include "meta/gui_chest_room_item.h"

#include "model/ichest_room_reward.h"
#include "platform/core/task.h"

namespace sw {

namespace {

void SetActive(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.Get()) g->SetActive(on);
}

// Holds a Ref instead of a plain pointer, because the chest may be destroyed during the wait; it
// is looked up only afterwards.
Task ShowAfter(Ref<GUIChestRoomItem> item, float delay) {
  if (delay > 0) co_await Seconds(delay);
  GUIChestRoomItem* chest = item.Get();
  if (!chest) co_return;
  // A chest of a visit that goes on may have been opened while it waited to appear.
  if (Animator* a = chest->_animator.Get()) a->SetTrigger(chest->IsOpen() ? "Opened" : "Spawn");
}

}  // namespace

void GUIChestRoomBestItem::Reset() {
  _reward = nullptr;
  SetActive(_majorRewardRoot, false);
  SetActive(_minorRewardRoot, false);
}

void GUIChestRoomBestItem::SetReward(IChestRoomReward* reward) {
  _reward = reward;
  if (!reward) return Reset();
  // The description alone decides the display: empty means major, and its text label is then left
  // untouched.
  const bool isMajor = reward->Description().empty();
  SetActive(_majorRewardRoot, isMajor);
  SetActive(_minorRewardRoot, !isMajor);
  if (isMajor) {
    if (UIImage* icon = _majorRewardIcon.Get()) icon->sprite = reward->Icon();
  } else {
    if (UIImage* icon = _minorRewardIcon.Get()) icon->sprite = reward->Icon();
    if (Text* text = _description.Get()) text->SetText(reward->Description());
  }
}

void GUIChestRoomItem::Reset() {
  GUIChestRoomBestItem::Reset();
  _isOpen = false;
  if (Animator* a = _animator.Get()) a->SetTrigger("Inactive");
}

void GUIChestRoomItem::Show(float delay) {
  // The screen shows its chests as it becomes active, before the chests themselves are: the
  // wait then starts with the chest.
  _showDelay = delay;
  if (isActiveAndEnabled())
    StartTask(ShowAfter(SelfRef(this), delay));
  else
    _showPending = true;
}

void GUIChestRoomItem::OpenReward(IChestRoomReward* reward) {
  if (!reward) return;
  if (Animator* a = _animator.Get()) a->SetTrigger("Open");
  SetReward(reward);
  _isOpen = true;
}

void GUIChestRoomItem::ShowOpened(IChestRoomReward* reward) {
  if (Animator* a = _animator.Get()) a->SetTrigger("Opened");
  SetReward(reward);
  _isOpen = true;
}

void GUIChestRoomItem::OnEnable() {
  if (_showPending) {
    _showPending = false;
    StartTask(ShowAfter(SelfRef(this), _showDelay));
  }
  if (Button* b = _openButton.Get())
    ListenWhileEnabled(b->onClick, [this] {
      if (!_isOpen) OnClicked.Raise(this);
    });
}

// Drops a show that has not started, so a later enabling does not play it unasked.
void GUIChestRoomItem::OnDisable() { _showPending = false; }

}  // namespace sw
