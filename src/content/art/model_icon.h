#pragma once
// Icons of 3D content, rendered from the models themselves so a palette button or a shop cell
// always shows exactly what it makes: the template is built asleep off stage, framed by an
// off-screen camera and read back as a picture with a clear background.
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/image.h"
#include "platform/render/light_info.h"

#include <vector>

namespace sw {

class Renderer;
class Transform;

/// The lighting icons are rendered under by default: the game scene's key light and a brighter
/// fill, so a model reads the same on a button as on the table.
LightInfo ModelIconLight();

/// How the model is shown. The default is straight from the front (the camera on +Z, looking
/// down -Z), as decorations sit on the coil.
struct ModelIconView {
  /// The model's rotation, in degrees (as Transform::SetLocalEulerAngles), before it is framed.
  Vector3 eulerAngles{0, 0, 0};
  /// Empty border round the model, as a fraction of the picture's side.
  float margin = 0.07f;
  LightInfo light = ModelIconLight();
};

/// A size × size picture (rows bottom to top, straight alpha, clear where the model is not) of
/// the template, rendered off-screen through a camera on the run's device (SceneRenderer::Device),
/// edges smoothed by rendering at twice the size. Without a GL device (the null backend, or
/// before a display exists) the picture is clear but of the right size; a size of 0 or less gives
/// an empty picture. The template is built asleep for the picture (nothing of it wakes, draws in
/// the scene or meets a query) and dropped at the end of the frame.
Image RenderModelIcon(const Prefab& prefab, int size, const ModelIconView& view = {});

// The steps of an icon, for pictures of models that are already built (a spool in the gallery).

/// The corners of everything the renderers draw, in world space.
std::vector<Vector3> RendererCorners(const std::vector<Renderer*>& renderers);
/// Puts the camera (looking along -Z) where every corner fits inside the picture less its margin
/// (a fraction of the side) at that vertical field of view, centred on what it sees; returns how
/// far from the camera the far side of the corners may reach.
float FrameCorners(Transform& camera, const std::vector<Vector3>& corners, float margin, float fieldOfView);
/// A size × size picture averaged from blocks of factor² pixels of big, colour weighted by coverage
/// so edges keep their colour instead of darkening towards a clear background.
Image DownsampleCoverage(const Image& big, int size, int factor);

}  // namespace sw
