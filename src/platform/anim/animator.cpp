/*
 * Runs the state machine one Advance at a time. Queued triggers are resolved first, then the
 * current state's time moves on, the events it passes are raised, and the pose is applied last.
 * Every change of state goes through Enter, which restarts the time at 0 and applies the first
 * pose at once.
 */
#include "platform/anim/animator.h"

#include "platform/core/time.h"

#include <algorithm>

namespace sw {

void Animator::AddState(State state) { states_.push_back(std::move(state)); }

void Animator::AddTransition(const std::string& trigger, const std::string& from, const std::string& to) {
  transitions_.push_back({trigger, from, to});
}

// The first state added under a name wins. The pointer goes stale when states_ grows.
const Animator::State* Animator::Find(const std::string& name) const {
  for (auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

void Animator::SetTrigger(const std::string& trigger) {
  // Triggers are consumed at the next evaluation, as an animation system with parameters would.
  if (std::find(pendingTriggers_.begin(), pendingTriggers_.end(), trigger) == pendingTriggers_.end())
    pendingTriggers_.push_back(trigger);
}

void Animator::ResetTrigger(const std::string& trigger) {
  pendingTriggers_.erase(std::remove(pendingTriggers_.begin(), pendingTriggers_.end(), trigger),
                         pendingTriggers_.end());
}

void Animator::Play(const std::string& state) { Enter(state); }

// An unknown name still becomes current; Advance then does nothing but handle triggers until a
// known state is entered.
void Animator::Enter(const std::string& name) {
  current_ = name;
  normalizedTime_ = 0;
  if (const State* s = Find(name); s && s->apply) s->apply(*this, 0.0f);
}

void Animator::Rebind() {
  bound_.clear();
  if (!defaultState_.empty()) Enter(defaultState_);
}

Transform* Animator::Bound(const std::string& childName) {
  auto it = bound_.find(childName);
  if (it != bound_.end())
    if (Transform* t = it->second.Get()) return t;
  std::vector<Transform*> stack{transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    if (t != transform() && t->gameObject()->name() == childName) {
      bound_[childName] = t->SelfRef(t);
      return t;
    }
    // Pushed in reverse so the first child is popped first, which keeps the search in hierarchy
    // order.
    for (auto c = t->children().rbegin(); c != t->children().rend(); ++c) stack.push_back(*c);
  }
  return nullptr;
}

void Animator::Start() {
  if (current_.empty() && !defaultState_.empty()) Enter(defaultState_);
}

void Animator::Update() { Advance(Time::deltaTime() * speed); }

void Animator::Advance(float dt) {
  if (!pendingTriggers_.empty()) {
    // Taken out of the queue first, so a trigger set by a pose function during Enter waits for the
    // next Advance. Triggers that match no transition are dropped.
    auto triggers = std::move(pendingTriggers_);
    pendingTriggers_.clear();
    for (auto& trig : triggers) {
      for (auto& tr : transitions_) {
        if (tr.trigger == trig && (tr.from.empty() || tr.from == current_)) {
          Enter(tr.to);
          break;
        }
      }
    }
  }
  const State* s = Find(current_);
  if (!s) return;
  float before = normalizedTime_;
  // A state without a duration finishes in a single Advance.
  float step = s->duration > 0 ? dt / s->duration : 1.0f;
  float after = before + step;
  std::string stateName = s->name;
  for (auto& [at, ev] : s->events) {
    // The start is excluded and the end included: going from 0.5 to 0.75 raises an event at 0.75,
    // and the next step does not repeat it. An event at 0 needs its own case.
    bool passed = (before < at || (before == 0 && at == 0)) && after >= at;
    if (passed) OnAnimationEvent.Raise(ev);
  }
  s = Find(stateName);  // handlers may add states
  // If a handler entered another state, its fresh time and pose must not be overwritten.
  if (!s || current_ != stateName) return;
  if (after >= 1.0f) {
    if (s->loop) {
      // Keeps the fraction: 2.25 continues at 0.25.
      normalizedTime_ = after - static_cast<float>(static_cast<int>(after));
      if (s->apply) s->apply(*this, normalizedTime_);
      return;
    }
    normalizedTime_ = 1.0f;
    if (s->apply) s->apply(*this, 1.0f);
    if (!s->next.empty()) Enter(s->next);
    return;
  }
  normalizedTime_ = after;
  if (s->apply) s->apply(*this, normalizedTime_);
}

}  // namespace sw
