#pragma once
// State-machine animation built in content code: each state tweens properties of objects for a
// duration; named triggers move between states; events fire at points of a state's time.
#include "platform/core/event.h"
#include "platform/core/object.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace sw {

class Animator : public Component {
 public:
  struct State {
    std::string name;
    float duration = 1.0f;
    bool loop = false;
    /// Applies the pose at normalized time t in [0, 1].
    std::function<void(Animator&, float t)> apply;
    /// Entered automatically when a non-looping state ends ("" = stay on the last pose).
    std::string next;
    /// (normalized time, event name): raised through OnAnimationEvent when time passes them.
    std::vector<std::pair<float, std::string>> events;
  };

  Event<const std::string&> OnAnimationEvent;

  void AddState(State state);
  /// A trigger moves from the given state (or any state when from is empty) to another.
  void AddTransition(const std::string& trigger, const std::string& from, const std::string& to);
  /// The state entered on start and after Rebind.
  void SetDefaultState(const std::string& name) { defaultState_ = name; }

  void SetTrigger(const std::string& trigger);
  void ResetTrigger(const std::string& trigger);
  void Play(const std::string& state);
  /// Forgets the objects the states found by name, so a replaced child is found again.
  void Rebind();

  /// The descendant with this object name (depth first), cached until Rebind; null if none.
  Transform* Bound(const std::string& childName);

  const std::string& CurrentState() const { return current_; }
  float NormalizedTime() const { return normalizedTime_; }
  /// Advances by dt seconds (Update does this each frame; tests may call it directly).
  void Advance(float dt);
  float speed = 1.0f;

 protected:
  void Start() override;
  void Update() override;

 private:
  const State* Find(const std::string& name) const;
  void Enter(const std::string& name);
  std::vector<State> states_;
  struct Transition {
    std::string trigger, from, to;
  };
  std::vector<Transition> transitions_;
  std::vector<std::string> pendingTriggers_;
  std::unordered_map<std::string, Ref<Transform>> bound_;
  std::string defaultState_;
  std::string current_;
  float normalizedTime_ = 0;
};

}  // namespace sw
