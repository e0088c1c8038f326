/*
 * Turns the silhouette drawn by the scanner camera into heights for the rings below this object.
 * Capture renders the image, a scan adds one pixel per lit column to _heights, WorldPoints casts
 * those pixels through the game camera, and Assign pairs the resulting points with rings.
 * Initialize runs the whole chain at once and writes target heights, while InitializeEditor leaves
 * the casting to PreviewTask, which sets the heights themselves. Nothing here empties _heights, so
 * a second scan puts its points behind those of the first.
 */
#include "scoring/coil_contour_scanner.h"

#include "coil/deform_element.h"
#include "coil/materials_controller.h"
#include "core/game_controller.h"
#include "core/level.h"
#include "platform/components/camera.h"
#include "platform/components/collider.h"
#include "platform/components/renderers.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/graphics_device.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture_2d.h"

namespace sw {

namespace {
// Alpha is not looked at: a pixel counts as lit as soon as one colour channel is above 0.
bool IsBlack(const std::uint8_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }

template <class Found>
void ScanColumns(const Image& image, Found&& found) {
  // Columns form the outer loop so that pixels are found in rising x, the order Assign depends on.
  // A column without a lit pixel yields nothing.
  for (int x = 0; x < image.width; ++x)
    for (int y = 0; y < image.height; ++y) {
      const std::uint8_t* p = image.Row(y) + static_cast<std::size_t>(x) * 4;
      if (IsBlack(p)) continue;
      found(x, y, p);
      break;
    }
}
}  // namespace

Image CoilContourScanner::Capture(int width, int height) const {
  Camera* camera = _scannerCamera.Get();
  // The sizes are clamped so that a negative one never reaches the Image constructor.
  if (!camera || width <= 0 || height <= 0) return Image(std::max(width, 0), std::max(height, 0));
  camera->gameObject()->SetActive(true);
  auto target = std::make_shared<RenderTexture>(width, height, 24);
  auto image = std::make_shared<Texture2D>(width, height);
  camera->targetTexture = target;
  camera->Render();  // leaves the device on the target
  if (GraphicsDevice* device = SceneRenderer::Device()) {
    image->ReadPixels(*device, {0, 0, width, height});
    // Only after the read, which takes its pixels from the device's current target; the device
    // must also be off that target before it is released below.
    device->BeginPass(nullptr);
  }
  camera->targetTexture.reset();
  camera->gameObject()->SetActive(false);
  target->Release();
  return image->GetImage();
}

void CoilContourScanner::Scan(const Image& image) {
  ScanColumns(image, [this](int x, int y, const std::uint8_t*) { _heights.push_back({x, y, Color::Black()}); });
}

void CoilContourScanner::ScanEditor(const Image& image) {
  ScanColumns(image, [this](int x, int y, const std::uint8_t* p) {
    _heights.push_back({x, y, Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f)});
  });
}

std::vector<Vector3> CoilContourScanner::WorldPoints() const {
  std::vector<Vector3> points;
  Camera* camera = _gameCamera.Get();
  if (!camera) return points;
  GameObject* plane = _raycastPlane.Get();
  if (plane) plane->SetActive(true);
  for (const TargetHeightInfo& h : _heights) {
    // Scales image pixels back to screen pixels: with a sampler of 2, column 270 of a 540 pixel
    // wide image lands at screen x 540.
    Vector2 screen(static_cast<float>(h._pixelPosX) * _screenSizeDownSampler,
                   static_cast<float>(h._pixelPosY) * _screenSizeDownSampler);
    Ray ray = camera->ScreenPointToRay(screen);
    // A ray that hits nothing adds no point, so the result can be shorter than _heights.
    if (auto hit = Physics::Raycast(ray.origin, ray.direction, INFINITY, LayerMask::DEFAULT_RAYCAST_LAYERS))
      points.push_back(hit->point);
  }
  if (plane) plane->SetActive(false);
  return points;
}

std::vector<std::pair<DeformElement*, float>> CoilContourScanner::Assign(const std::vector<Vector3>& points) const {
  std::vector<std::pair<DeformElement*, float>> out;
  std::vector<DeformElement*> rings = GetComponentsInChildren<DeformElement>(false);
  // The cursor only moves forward, so rings and points must both come in rising x. With rings at x
  // 0, 1 and 2 and points at 0.5 and 2.5, the first point takes ring 0 and the second takes rings
  // 1 and 2.
  std::size_t cursor = 0;
  for (const Vector3& p : points) {
    while (cursor < rings.size() && p.x > rings[cursor]->transform()->position().x) {
      out.emplace_back(rings[cursor], p.y - rings[cursor]->transform()->position().y);
      ++cursor;
    }
  }
  return out;
}

void CoilContourScanner::Initialize() {
  const int width = static_cast<int>(static_cast<float>(Screen::width()) / _screenSizeDownSampler);
  const int height = static_cast<int>(static_cast<float>(Screen::height()) / _screenSizeDownSampler);
  Scan(Capture(width, height));
  for (auto [ring, h] : Assign(WorldPoints())) ring->SetTargetHeight(h);
}

void CoilContourScanner::InitializeEditor() {
  ScanEditor(Capture(EDITOR_WIDTH, EDITOR_HEIGHT));
  StartTask(PreviewTask());
}

Task CoilContourScanner::PreviewTask() {
  co_await Seconds(1.0f);
  std::vector<DeformElement*> rings = GetComponentsInChildren<DeformElement>(false);
  Log::Info("<>>>>>>>>deformElements = {}", rings.size());
  // The preview wears the level's authored thread; without a catalogue entry for it the rings keep
  // the material they have.
  GameController* game = GameController::Instance();
  Level* level = game ? game->CurrentLevel() : nullptr;
  MaterialsController* materials = MaterialsController::Instance();
  const ThreadMaterialInfo* thread =
      level && materials ? materials->GetMaterialInfoById(level->SpoolMaterialId()) : nullptr;
  // Assign collects the rings again by itself; the list above only supplies the logged count.
  for (auto [ring, h] : Assign(WorldPoints())) {
    if (thread) ring->SetMaterial(thread->_coilMaterial, thread->_materialId);
    ring->SetHeight(h);
  }
}

}  // namespace sw
