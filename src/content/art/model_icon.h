#pragma once
// Icons of 3D content, rendered from the models themselves so a palette button always shows
// exactly what it makes.
#include "platform/core/object.h"
#include "platform/render/image.h"
#include "platform/render/light_info.h"

namespace sw {

/// The lighting icons are rendered under: the game scene's key light and a brighter fill, so a
/// model reads the same on a button as on the table.
LightInfo ModelIconLight();

/// A size × size picture of the template seen from the front (+Z, looking down -Z), framed to fill
/// most of the square, on a transparent background, edges smoothed by rendering at twice the
/// size. Renders off-screen with the run's device (SceneRenderer::Device); without a GL device
/// (the null backend, or before a display exists) the picture is blank but of the right size.
/// The template is built asleep for the picture and dropped at the end of the frame.
Image RenderModelIcon(const Prefab& prefab, int size);

}  // namespace sw
