#pragma once
#include "coil/idecoration.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

#include <string>

namespace sw {

class Camera;
class Collider;

/// A small object that sits on a finished spool. The player takes it (out of the decal palette or
/// off the coil), drags it and places it; while it is held it lies on the surface in front of it.
/// The decoration stage, the decal items and the decoration hint hear about all three moves
/// through the static events; whoever moves the decoration calls OnTaken, OnDragged and OnPlaced.
class Decoration : public Component, public IDecoration {
 public:
  /// Height in pixels of the screen the finger offset was authored for.
  static constexpr float TARGET_RESOLUTION = 2560.0f;
  /// How far above the finger a held decoration sits on the reference screen, in pixels.
  static constexpr float FINGER_LIFT = 250.0f;
  /// How far in front of the decoration the surface ray starts.
  static constexpr float SURFACE_RAY_BACKOFF = 30.0f;

  static inline Event<Decoration*> OnDecorationPlaced;
  static inline Event<Decoration*> OnDecorationTaken;
  static inline Event<Decoration*> OnDecorationDragged;

  /// The screen offset (pixels) from the finger to a held decoration, so the finger never hides
  /// what it carries. Computed from the screen height the first time a run asks for it, and kept
  /// for the rest of the run.
  static Vector3 FINGER_OFFSET();
  /// The offset for a screen of that height: FINGER_LIFT pixels of a TARGET_RESOLUTION-high screen.
  static Vector3 FingerOffsetFor(int screenHeight);
  /// Where a decoration held by a finger at pointer (screen pixels) goes: the world point the
  /// camera sees at pointer + FINGER_OFFSET, at the depth of the coil (coilZ, world). The decal
  /// palette and the decoration stage both move held decorations here, then call OnDragged.
  static Vector3 PositionUnderFinger(const Camera& camera, const Vector2& pointer, float coilZ);

  // Authored in the template.
  /// The kind id; the catalogue entry of the kind carries the same id.
  std::string _id;
  bool _canMove = true;

  const std::string& Id() const override { return _id; }
  /// False for a decoration that the decoration stage's help snapped into place: it stays put.
  bool CanMove() const { return _canMove; }
  void SetCanMove(bool value) { _canMove = value; }
  /// Held, or created in a level and never placed: it follows the surface in front of it.
  bool IsActive() const { return _isActive; }
  /// The coil's world position when the decoration became active; its z is the depth a
  /// decoration held beside the coil keeps.
  const Vector3& DefaultPosition() const { return _defaultPosition; }

  /// The player picked it up: it follows the surface until placed.
  void OnTaken();
  /// It was moved while held.
  void OnDragged();
  /// It was let go (or snapped into place): it stays where it is.
  void OnPlaced();

  /// Puts the decoration's world z on the first surface in front of it (a collider of its own is
  /// looked through), or at the default depth when nothing is there. Runs every frame while active.
  void FollowSurface();

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  bool IsOwnCollider(const Collider* collider) const;

  Vector3 _defaultPosition{0};
  bool _isActive = false;
};

}  // namespace sw
