#pragma once
// The turning spool of the house video: wound with one shop thread after another, filmed by its
// own camera into a render texture that the clip shows.
#include "platform/core/object.h"

#include <memory>
#include <string>
#include <vector>

namespace sw {

class LineRenderer;
class MeshRenderer;
class RenderTexture;

class HouseVideoShowcase : public Component {
 public:
  enum class Shape { Bulge, Waves, Hourglass };
  struct Skin {
    std::string name;
    int price = 0;
    /// Colours along the spool: bands of bandWidth rings, or a blend from end to end when 0.
    std::vector<Color> colors;
    int bandWidth = 0;
    Shape shape = Shape::Bulge;
  };

  // Authored.
  std::vector<Ref<MeshRenderer>> _rings;  // in order along the spool's axis
  Ref<Transform> _turntable;              // sways about the vertical
  Ref<Transform> _spin;                   // turns about the spool's axis
  Ref<LineRenderer> _thread;              // the thread being wound on
  std::vector<float> _ringX;              // each ring's place along the axis
  float _coreRadius = 0.17f;
  float _spinSpeed = 150.0f;  // degrees per second
  /// Seconds the thread takes to wind across the spool at the start of each skin's turn.
  float _windDuration = 1.8f;
  std::vector<Skin> _skins;
  std::shared_ptr<RenderTexture> _target;

  /// The skin shown at clip time t, when each skin has `segment` seconds, starting from `first`.
  const Skin& SkinAt(float t, float segment, int first) const;
  /// Poses every ring, the thread and the turn for clip time t.
  void Pose(float t, float segment, int first);

 private:
  float TargetHeight(const Skin& skin, float along) const;
  Color RingColor(const Skin& skin, int ring) const;
};

}  // namespace sw
