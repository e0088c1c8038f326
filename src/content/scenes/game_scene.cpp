// "GameScene": one level on the table. The camera, the light, the coil with its spool body, the
// game controller and the gameplay stages; each stage's pieces come from its own builder.
#include "coil/coil.h"
#include "coil/thread_controller.h"
#include "content/art/art.h"
#include "content/coil/coil_content.h"
#include "content/primitives.h"
#include "content/scenes/camera_tuning.h"
#include "content/scenes/scenes.h"
#include "content/scoring/target_stage_builder.h"
#include "content/stages/decoration_stage_builder.h"
#include "content/stages/recolor_stage_builder.h"
#include "content/stages/twist_stage_builder.h"
#include "content/tuning/tuning.h"
#include "core/camera_resizer.h"
#include "core/game_controller.h"
#include "core/gameplay_controller.h"
#include "meta/spool_collection_sink.h"
#include "platform/components/camera.h"
#include "platform/components/renderers.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture_2d.h"

namespace sw {

namespace {

/// The gradient as a grid of vertex colours rather than a texture: a texture fetch for each of the
/// screen's pixels costs a software rasteriser about as much as the rest of the scene. The grid's
/// vertices sit on every step-th texel centre, with the outermost rows and columns at the quad's
/// edges taking their nearest texel's colour (as a clamped texture would); the gradient is so
/// smooth that interpolating between them differs from filtering the texture by far less than one
/// level of an 8-bit screen.
std::shared_ptr<Mesh> GradientMesh(const Image& gradient, float width, float height, int step) {
  auto samples = [step](int texels) {
    std::vector<int> at;
    for (int i = 0; i < texels - 1; i += step) at.push_back(i);
    at.push_back(texels - 1);
    return at;
  };
  const std::vector<int> columns = samples(gradient.width), rows = samples(gradient.height);
  // Quad coordinates of the edges and of every sampled texel centre, with the texel each takes.
  auto lines = [](const std::vector<int>& at, int texels, float size) {
    std::vector<std::pair<float, int>> out{{-0.5f * size, at.front()}};
    for (int t : at) out.emplace_back(size * ((static_cast<float>(t) + 0.5f) / static_cast<float>(texels) - 0.5f), t);
    out.emplace_back(0.5f * size, at.back());
    return out;
  };
  const auto xs = lines(columns, gradient.width, width), ys = lines(rows, gradient.height, height);
  std::vector<Vector3> vertices;
  std::vector<Color> colors;
  for (auto [y, row] : ys)
    for (auto [x, column] : xs) {
      vertices.push_back({x, y, 0});
      colors.push_back(gradient.GetPixel(column, row));
    }
  std::vector<std::uint32_t> triangles;
  const auto stride = static_cast<std::uint32_t>(xs.size());
  for (std::uint32_t j = 0; j + 1 < ys.size(); ++j)
    for (std::uint32_t i = 0; i + 1 < stride; ++i) {
      const std::uint32_t a = j * stride + i, b = a + 1, c = a + stride, d = c + 1;
      triangles.insert(triangles.end(), {a, b, d, a, d, c});
    }
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Backdrop";
  mesh->SetVertices(std::move(vertices));
  mesh->SetColors(std::move(colors));
  mesh->SetTriangles(std::move(triangles));
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

/// A soft gradient wall far behind the coil, so the scene never shows a flat clear colour.
void BuildBackdrop() {
  GameObject* wall = GameObject::Create("Backdrop");
  wall->transform()->SetPosition({0, 0.5f, -8});
  static auto mesh = GradientMesh(Art::BackgroundGradient(32, 256), 30, 30, 4);
  static auto material = [] {
    auto m = std::make_shared<Material>("Unlit");
    // Behind everything and the same picture while the camera stands still: drawn once and copied.
    m->SetRenderQueue(Shader::BACKGROUND_QUEUE);
    return m;
  }();
  wall->AddComponent<MeshFilter>()->sharedMesh = mesh;
  wall->AddComponent<MeshRenderer>()->sharedMaterial = material;
  wall->SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
}

/// A soft shadow on the "table" under the coil: grounds it without a real shadow pass.
void BuildGroundShadow() {
  BuildFloorShadow("GroundShadow", nullptr, 3.4f, 1.3f, 0.32f)->transform()->SetPosition({0, -0.75f, 0});
}

}  // namespace

void BuildGameScene() {
  const CameraTuning& view = Tuning::Get<CameraTuning>();
  GameObject* camObj = GameObject::Create("GameCamera");
  camObj->transform()->SetPosition(view.position);
  camObj->transform()->SetEulerAngles({view.pitch, 0, 0});
  auto* camera = camObj->AddComponent<Camera>();
  camera->fieldOfView = view.fieldOfView;
  camera->backgroundColor = Color::Hex(0xFFE8D8);
  // The target coil is drawn only into the target pictures.
  camera->cullingMask = LayerMask(LayerMask::ALL_LAYERS & ~(1u << LayerMask::NameToLayer("TargetCoil")));
  auto* resizer = camObj->AddComponent<CameraResizer>();
  resizer->_defaultPosition = view.position;
  resizer->_maxPosition = view.farPosition;

  GameObject* lightObj = GameObject::Create("Sun");
  lightObj->transform()->SetEulerAngles({-42, -28, 0});
  auto* light = lightObj->AddComponent<Light>();
  light->color = Color::Hex(0xFFF4E8);
  light->intensity = 0.85f;
  Light::ambient = Color(0.52f, 0.5f, 0.56f, 1);

  BuildBackdrop();
  BuildGroundShadow();

  const int coilLayer = LayerMask::NameToLayer("Coil");
  GameObject* holder = GameObject::Create("CoilHolder");
  Coil* coil = CoilContent::BuildCoil(holder->transform(), coilLayer);

  const TwistStageParts twist = BuildTwistStage(*coil, *camera);
  TargetCoilCreater* targets = BuildTargetStage();

  GameObject* gcObj = GameObject::Create("GameController");
  auto* gc = gcObj->AddComponent<GameController>();
  gc->_coil = coil->SelfRef(coil);
  gc->_threadController = twist.controller->SelfRef(twist.controller);
  gc->_levelParts = {Ref<ILevelPart>(coil->SelfRef(coil)),
                     Ref<ILevelPart>(twist.controller->SelfRef(twist.controller))};
  gc->_gameCamera = camera->SelfRef(camera);
  WireScoring(*gc, *coil, *targets);
  // The finished spool joins the collection once the coil holds the level's result.
  auto* collection = gcObj->AddComponent<SpoolCollectionSink>();
  collection->_coil = coil->SelfRef(coil);
  gc->_resultSinks.push_back(Ref<ILevelResultSink>(collection->SelfRef(collection)));

  GameObject* stages = GameObject::Create("GameplayController");
  AttachTwistStage(stages->transform(), twist);
  AttachRecolorStage(stages->transform(), *coil, twist);
  AttachDecorationStage(stages->transform(), *coil, *camera);
  stages->AddComponent<GameplayController>();
}

}  // namespace sw
