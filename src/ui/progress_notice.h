#pragma once
#include "platform/core/object.h"
#include "platform/core/task.h"
#include "platform/ui/pointer_event_data.h"

namespace sw {

/// Tells the player, once a run and on screen, that this run's progress will not be kept (the game
/// cannot write its data folder, so preferences live in memory). It stays a few seconds over
/// everything, or until tapped.
class ProgressNotice : public Component, public IPointerClickHandler {
 public:
  static constexpr float SHOW_SECONDS = 8.0f;

  /// Asks for the notice in this run (the composition root, when storage fell back to memory).
  static void Request();
  static bool IsRequested();

  /// The panel shown and hidden; starts hidden.
  Ref<GameObject> _panel;

  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  void Start() override;

 private:
  Task HideLater();
  void Hide();
};

}  // namespace sw
