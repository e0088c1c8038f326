/*
 * Turns a prefab into a small picture by rendering it once, away from the scene. RenderModelIcon
 * builds the model under an inactive stage, gathers its corners in world space, places a camera
 * from them, renders into an oversized target and averages the pixels down to the size asked for.
 * That order matters, since the camera's distance and clip planes come from the corners of the
 * model as already turned.
 */
#include "content/art/model_icon.h"

#include "platform/components/camera.h"
#include "platform/components/renderers.h"
#include "platform/render/graphics_device.h"
#include "platform/render/mesh.h"
#include "platform/render/render_texture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace sw {

namespace {

// Drawn at twice the size and averaged down: smooth edges without a multisampled target.
constexpr int SUPERSAMPLE = 2;
// In degrees. The camera and FrameCorners must get the same value, or the distance worked out
// would not match the view.
constexpr float FIELD_OF_VIEW = 22.0f;
// Far from anything a scene builds.
constexpr Vector3 STAGE_POSITION{0, -500, 0};

}  // namespace

// Renderers without a material or mesh add nothing, so the result can be empty and must be checked
// before framing.
std::vector<Vector3> RendererCorners(const std::vector<Renderer*>& renderers) {
  std::vector<Vector3> corners;
  for (Renderer* r : renderers) {
    if (!r->sharedMaterial) continue;
    if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
      MeshFilter* mf = mr->filter();
      if (!mf || !mf->sharedMesh) continue;
      const Bounds& b = mf->sharedMesh->GetBounds();
      const Matrix4x4 m = mr->transform()->localToWorldMatrix();
      for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the signs: i = 5 gives (1, -1, 1).
        const Vector3 s((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        corners.push_back(Vector3(m * Vector4(b.center + b.extents * s, 1.0f)));
      }
    } else if (auto* lr = dynamic_cast<LineRenderer*>(r)) {
      corners.insert(corners.end(), lr->positions.begin(), lr->positions.end());
    }
  }
  return corners;
}

float FrameCorners(Transform& camera, const std::vector<Vector3>& corners, float margin, float fieldOfView) {
  Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const Vector3& p : corners) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  Vector3 centre = (lo + hi) * 0.5f;
  // The floor of 0.1 keeps the divisor above zero when the margin reaches half the picture.
  const float tanHalf = std::tan(0.5f * fieldOfView * Mathf::Deg2Rad) * std::max(0.1f, 1.0f - 2.0f * margin);
  float distance = 1.0f;
  // Twice: the second pass centres what the first one framed, seen in perspective.
  for (int pass = 0; pass < 2; ++pass) {
    distance = 1e-3f;
    for (const Vector3& p : corners) {
      const Vector3 q = p - centre;
      // A corner fits when |x| / (distance - z) is at most tanHalf, and likewise for y, so nearer
      // corners push the camera back. At 22 degrees with a 0.07 margin tanHalf is about 0.167, and
      // a corner at (1, 1, 1) needs 1 / 0.167 + 1, about 7.
      distance = std::max(distance, std::max(std::fabs(q.x), std::fabs(q.y)) / tanHalf + q.z);
    }
    Vector2 smin(std::numeric_limits<float>::max()), smax(-std::numeric_limits<float>::max());
    for (const Vector3& p : corners) {
      const Vector3 q = p - centre;
      const float depth = std::max(1e-4f, distance - q.z);
      const Vector2 s(q.x / depth, q.y / depth);
      smin = glm::min(smin, s);
      smax = glm::max(smax, s);
    }
    // The middle of the projected extents is a slope; multiplied by distance it becomes a sideways
    // shift at the centre's depth.
    centre += Vector3((smin + smax) * 0.5f * distance, 0.0f);
  }
  camera.SetPosition(centre + Vector3(0, 0, distance));
  return distance + glm::length(hi - lo);
}

Image DownsampleCoverage(const Image& big, int size, int factor) {
  Image out(size, size);
  const int k = std::max(1, factor);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int j = 0; j < k; ++j)
        for (int i = 0; i < k; ++i) {
          const Color c = big.GetPixel(x * k + i, y * k + j);
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      // Dividing by the summed alpha undoes the weighting: with a factor of 2, one opaque red
      // pixel beside three clear ones gives full red at alpha 0.25. The test also avoids dividing
      // by zero.
      if (a > 0) out.SetPixel(x, y, Color(r / a, g / a, b / a, a / static_cast<float>(k * k)));
    }
  return out;
}

LightInfo ModelIconLight() {
  LightInfo light;
  light.direction = EulerDegrees({-42, -28, 0}) * Vector3(0, 0, -1);
  light.color = Color::Hex(0xFFF4E8);
  light.intensity = 0.8f;
  light.ambient = Color(0.6f, 0.58f, 0.64f, 1);
  return light;
}

Image RenderModelIcon(const Prefab& prefab, int size, const ModelIconView& view) {
  if (size <= 0) return {};
  GraphicsDevice* device = SceneRenderer::Device();
  if (!device || device->Backend() == GraphicsBackend::Null || !prefab) return Image(size, size);

  GameObject* stage = nullptr;
  Camera* camera = nullptr;
  std::vector<Renderer*> renderers;
  {
    // Asleep: an icon is a picture, not a live object that cameras, physics or listeners meet.
    BuildScope asleep;
    stage = GameObject::Create("IconStage");
    stage->SetActive(false);
    stage->transform()->SetPosition(STAGE_POSITION);
    GameObject* model = Instantiate(prefab, stage->transform());
    model->transform()->SetLocalPosition({0, 0, 0});
    model->transform()->SetLocalEulerAngles(view.eulerAngles);
    // The stage is inactive, so inactive objects have to be included in the search.
    renderers = model->GetComponentsInChildren<Renderer>(true);
    camera = GameObject::Create("IconCamera", stage->transform())->AddComponent<Camera>();
  }

  Image picture(size, size);
  const std::vector<Vector3> corners = RendererCorners(renderers);
  if (!corners.empty()) {
    const int big = size * SUPERSAMPLE;
    camera->targetTexture = std::make_shared<RenderTexture>(big, big);
    camera->fieldOfView = FIELD_OF_VIEW;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::Clear();
    const float reach = FrameCorners(*camera->transform(), corners, view.margin, FIELD_OF_VIEW);
    camera->nearClipPlane = std::max(1e-3f, reach * 0.01f);
    camera->farClipPlane = reach * 2.0f + 1.0f;
    RenderTexture* previous = device->CurrentTarget();
    SceneRenderer::RenderCamera(*device, *camera, view.light, renderers);
    // The pixels are read before BeginPass hands the device back to the target that was current on
    // entry.
    picture = DownsampleCoverage(device->ReadPixels(0, 0, big, big), size, SUPERSAMPLE);
    device->BeginPass(previous);
  }
  // Reached without any corners too, so the stage is dropped either way.
  Destroy(stage);
  return picture;
}

}  // namespace sw
