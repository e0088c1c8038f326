#pragma once
#include "core/gameplay_stage_base.h"
#include "model/spool_target_info.h"
#include "platform/core/event.h"
#include "platform/ui/pointer_event_data.h"

#include <string>
#include <vector>

namespace sw {

class Camera;
class Coil;
class Decoration;

/// The decoration stage: the player drags decorations out of the decal palette onto the finished
/// coil, and may pick up and move again the ones placed by hand. In the easy setting a held
/// decoration that comes near a free target place of its kind snaps onto it and stays there.
class GameplayStageDecoration : public GameplayStageBase {
 public:
  /// A finger down picks up the nearest movable decoration closer than this (screen pixels).
  static constexpr float PICK_UP_RADIUS = 100.0f;
  /// The group of players who get the help.
  static constexpr const char* EASY_GROUP = "easy";

  GameplayStageDecoration() { _targetLevelState = LevelState::Decoration; }

  // Scene content.
  Ref<Coil> _coil;
  Ref<Camera> _gameCamera;
  /// How near (coil root's local x/y) a held decoration must come to a free target place to snap.
  float _helpRadius = 0.3f;
  /// The player's group; the help is on exactly in the easy group.
  std::string _remoteGroupName = EASY_GROUP;
  /// Played where the help puts a decoration; may be empty.
  Prefab _effectTemplate;
  /// Where on the screen a held decoration may go, as fractions of the screen (x min, y min,
  /// x max, y max), so a finger that leaves the screen never takes it out of sight.
  Vector4 _keepInView{0.05f, 0.05f, 0.95f, 0.95f};
  /// A held decoration is shown this much bigger, so what the finger carries stands out from
  /// what lies placed.
  float _heldScale = 1.2f;

  void OnStateEnter() override;
  void OnStateExit() override;

  /// Where a decoration held by a finger at `pointer` (screen pixels) goes: above the finger, at
  /// the coil's depth, kept inside the reachable part of the screen. The decal palette moves the
  /// decorations it hands out with this too.
  Vector3 HeldPosition(const Vector2& pointer) const;
  /// Snaps the decoration onto the nearest free target place of its kind within the help radius
  /// and takes that place; false (and nothing moved) when there is none.
  bool CheckAutohelp(Decoration& decoration);

  /// Whether a finger down at that screen point reaches the touch surface (and so this stage),
  /// rather than a button or panel over it.
  static bool IsReachable(const Vector2& screenPoint);
  /// A decoration let go under a button or panel is moved out from under it, towards the coil,
  /// to the nearest point a finger can pick it up from again; anywhere else it stays put.
  void KeepReachable(Decoration& decoration) const;

  bool WithHelp() const { return _withHelp; }
  /// The decorations lying placed, in the order they were placed (destroyed ones read null).
  std::vector<Decoration*> PlacedDecorations() const;
  /// The decoration this stage took off the coil and a finger holds, or null.
  Decoration* ActiveDecoration() const { return _activeDecoration.Get(); }
  /// Every decoration taken and not yet placed, whoever moves it (this stage or a decal item).
  std::vector<Decoration*> HeldDecorations() const;
  /// The target places still free for the help.
  const std::vector<DecorationInfo>& FreeTargets() const { return _decorationInfos; }

 protected:
  void OnDestroy() override;

 private:
  void Decoration_OnPlaced(Decoration* decoration);
  void Decoration_OnTaken(Decoration* decoration);
  void Decoration_OnDragged(Decoration* decoration);
  void GameScreen_OnTouchActivityChanged(PointerEventData& data, bool touched);
  void GameScreen_OnDragged(PointerEventData& data);
  void PickUp(const Vector2& pointer);
  void Unsubscribe();
  Transform* CoilRoot() const;

  std::vector<Ref<Decoration>> _decorations;
  std::vector<Ref<Decoration>> _held;
  Ref<Decoration> _activeDecoration;
  bool _withHelp = false;
  std::vector<DecorationInfo> _decorationInfos;
  std::vector<EventSubscription> _subscriptions;
};

}  // namespace sw
