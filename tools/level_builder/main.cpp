// spoolwright_levels: turns the level sources (assets/levels/*.json) into the packaged targets file
// and the level catalogue. Each target's silhouette is rendered and read back through the game's
// own contour scanner, and both files are written with the game's own record serialiser, then read
// back and checked, so a broken target stops the build instead of a level.
//
//   spoolwright_levels --sources assets/levels --assets assets --out build/dev/generated/assets
#include "coil/coil.h"
#include "coil/deform_element.h"
#include "coil/idecoration.h"
#include "content/coil/coil_content.h"
#include "content/decorations/decoration_kinds.h"
#include "content/levels/colour_vision.h"
#include "content/levels/level_catalogue.h"
#include "content/scenes/camera_tuning.h"
#include "content/tuning/tuning.h"
#include "core/level.h"
#include "level_source.h"
#include "model/saves/saves.h"
#include "platform/components/camera.h"
#include "platform/components/collider.h"
#include "platform/components/renderers.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics_world.h"
#include "platform/render/display.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/storage/memory_preference_store.h"
#include "platform/storage/paths.h"
#include "scoring/coil_contour_scanner.h"
#include "scoring/coil_progress_controller.h"
#include "scoring/levels_creater_saver.h"
#include "scoring/spools_targets_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>

using namespace sw;
using namespace sw::tools;

namespace {

// The scan runs on the screen the game is authored for, so a pixel is about 0.003 units at the coil.
constexpr int SCAN_WIDTH = 1080;
constexpr int SCAN_HEIGHT = 1920;
/// The widest a target may be: inside the spool body's flanges.
constexpr float MAX_RADIUS = 0.6f;
/// The silhouette's lit region runs from the contour up to here, and this far past the coil's ends.
constexpr float SILHOUETTE_TOP = 1.6f;
constexpr float SILHOUETTE_OVERHANG = 0.3f;
constexpr int SILHOUETTE_SAMPLES = 720;
/// A ring counts when its target rises 0.01 above its start. A scan lands within about a pixel of
/// the contour (0.003 at the coil), so a rise must keep a margin from that line either way, lest
/// which rings count hang on how one driver rounds a pixel.
constexpr float FLAT_RISE = 0.008f;
constexpr float RAISED_RISE = 0.012f;
/// Distinct colours must differ this much in one channel: nearer ones would share a palette entry.
constexpr float DISTINCT_COLOURS = 0.03f;
constexpr int MAX_COLOURS = 5;

/// What a saved target records of a decoration: its kind and where it sits under the coil's root.
class DecorationMarker : public Component, public IDecoration {
 public:
  std::string _id;
  const std::string& Id() const override { return _id; }
};

struct Options {
  std::filesystem::path sources;
  /// The game's resources, for its tuning: the coil's layout and the camera the scan looks through.
  std::filesystem::path assets;
  std::filesystem::path out;
};

Options ParseArgs(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "--sources")
      o.sources = argv[i + 1];
    else if (flag == "--assets")
      o.assets = argv[i + 1];
    else if (flag == "--out")
      o.out = argv[i + 1];
    else
      throw std::runtime_error("unknown option " + flag);
  }
  if (o.sources.empty() || o.assets.empty() || o.out.empty())
    throw std::runtime_error("usage: spoolwright_levels --sources DIR --assets DIR --out DIR");
  return o;
}

float CoilX(float along) { return along * 0.5f * CoilContent::Layout().span(); }

/// The region above the target's contour, lit white on the scanner's black: each pixel column's
/// lowest lit pixel is then the contour.
std::shared_ptr<Mesh> SilhouetteMesh(const LevelSource& level) {
  std::vector<Vector3> v;
  std::vector<std::uint32_t> t;
  const float from = -1.0f - SILHOUETTE_OVERHANG, to = 1.0f + SILHOUETTE_OVERHANG;
  for (int k = 0; k <= SILHOUETTE_SAMPLES; ++k) {
    const float along = from + (to - from) * static_cast<float>(k) / SILHOUETTE_SAMPLES;
    const float r = std::fabs(along) > 1.0f ? CoilContent::Layout().coreRadius : level.RadiusAt(along);
    v.push_back({CoilX(along), r, 0});
    v.push_back({CoilX(along), SILHOUETTE_TOP, 0});
    if (k > 0) {
      const std::uint32_t a = 2 * (k - 1), b = a + 1, c = a + 2, d = a + 3;
      t.insert(t.end(), {a, c, b, b, c, d});
    }
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices(std::move(v));
  mesh->SetTriangles(std::move(t));
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

struct ScanScene {
  Camera* gameCamera = nullptr;
  Camera* scannerCamera = nullptr;
  GameObject* raycastPlane = nullptr;
  std::shared_ptr<Material> silhouetteMaterial;
};

ScanScene BuildScanScene() {
  ScanScene s;
  // Both where the game scene's camera stands on the reference screen.
  const CameraTuning& view = Tuning::Get<CameraTuning>();
  GameObject* cam = GameObject::Create("GameCamera");
  cam->transform()->SetPosition(view.position);
  cam->transform()->SetEulerAngles({view.pitch, 0, 0});
  s.gameCamera = cam->AddComponent<Camera>();
  s.gameCamera->fieldOfView = view.fieldOfView;

  GameObject* scanner = GameObject::Create("ScannerCamera");
  scanner->transform()->SetPosition(view.position);
  scanner->transform()->SetEulerAngles({view.pitch, 0, 0});
  s.scannerCamera = scanner->AddComponent<Camera>();
  s.scannerCamera->fieldOfView = view.fieldOfView;
  s.scannerCamera->backgroundColor = Color::Black();
  s.scannerCamera->cullingMask = LayerMask(1u << LayerMask::NameToLayer("Default"));
  scanner->SetActive(false);

  // The plane through the coil's axis, facing the camera: the silhouette's points lie on it.
  s.raycastPlane = GameObject::Create("RaycastPlane");
  s.raycastPlane->AddComponent<BoxCollider>()->SetSize({40, 40, 0.002f});
  s.raycastPlane->SetActive(false);

  s.silhouetteMaterial = std::make_shared<Material>("Unlit");
  s.silhouetteMaterial->SetColor("_Color", Color::White());
  s.silhouetteMaterial->SetCullMode(CullMode::Off);
  return s;
}

bool Distinct(const Color& a, const Color& b) {
  return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)}) >= DISTINCT_COLOURS;
}

/// Every decoration a target names must be a kind of the catalogue.
void CheckDecorations(const LevelSource& level) {
  std::set<std::string> kinds;
  for (const DecorationKind& kind : DecorationContent::Kinds()) kinds.insert(kind.id);
  for (const DecorationPlacement& d : level.decorations)
    if (!kinds.count(d.id))
      throw std::runtime_error(level.file.filename().string() + ": no decoration kind \"" + d.id + "\"");
}

void CheckColours(const LevelSource& level) {
  std::vector<Color> distinct;
  for (const ColorBand& band : level.bands) {
    bool same = false;
    for (const Color& c : distinct) {
      if (c == band.color)
        same = true;
      else if (!Distinct(c, band.color))
        throw std::runtime_error(level.file.filename().string() + ": two band colours differ by less than 0.03");
    }
    if (!same) distinct.push_back(band.color);
    if (band.color == Color::Black())
      throw std::runtime_error(level.file.filename().string() + ": black is never offered in the palette");
  }
  if (static_cast<int>(distinct.size()) > MAX_COLOURS)
    throw std::runtime_error(level.file.filename().string() + ": more than five colours");
  // Colours some players cannot tell apart need shapes that tell them apart.
  const std::vector<ColourCollision> clashes = UnresolvedColourCollisions(distinct);
  if (!clashes.empty()) {
    auto hex = [](const Color& c) {
      return fmt::format("#{:02X}{:02X}{:02X}", static_cast<int>(std::lround(c.r * 255)),
                         static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
    };
    const ColourCollision& c = clashes.front();
    throw std::runtime_error(
        fmt::format("{}: {} and {} are too close for {} (difference {:.1f}, at least {} wanted) "
                    "and wear the same colour symbol",
                    level.file.filename().string(), hex(distinct[static_cast<std::size_t>(c.first)]),
                    hex(distinct[static_cast<std::size_t>(c.second)]), ColourVisionName(c.vision), c.difference,
                    MIN_COLOUR_DIFFERENCE));
  }
}

/// Scans the level's silhouette onto a fresh coil, raises and paints the rings to the target,
/// places the decorations, and saves the record.
void BuildTarget(const LevelSource& level, const ScanScene& scene, SpoolsTargetsController& targets) {
  const CoilLayout& L = CoilContent::Layout();
  GameObject* silhouette = GameObject::Create("Silhouette");
  silhouette->AddComponent<MeshFilter>()->sharedMesh = SilhouetteMesh(level);
  silhouette->AddComponent<MeshRenderer>()->sharedMaterial = scene.silhouetteMaterial;

  GameObject* holder = GameObject::Create("CoilHolder");
  Coil* coil = CoilContent::BuildCoil(holder->transform(), LayerMask::NameToLayer("Coil"));
  auto* scanner = coil->gameObject()->AddComponent<CoilContourScanner>();
  // The level and its scanner, tied as the authoring scene ties them; the level's index names the record.
  auto* levelComponent =
      GameObject::Create("Level_" + std::to_string(level.index), holder->transform())->AddComponent<Level>();
  levelComponent->_index = level.index;
  levelComponent->_spoolMaterialId = level.material;
  auto* saver = holder->AddComponent<LevelsCreaterSaver>();
  saver->_level = levelComponent->SelfRef(levelComponent);
  saver->_coilContourScanner = scanner->SelfRef(scanner);
  scanner->_scannerCamera = scene.scannerCamera->SelfRef(scene.scannerCamera);
  scanner->_gameCamera = scene.gameCamera->SelfRef(scene.gameCamera);
  scanner->_raycastPlane = scene.raycastPlane->ref();
  for (DeformElement* ring : coil->AllElements()) ring->SetTargetHeight(-1);  // unscanned
  scanner->Initialize();

  const std::string name = level.file.filename().string();
  std::vector<DeformElement*> rings = coil->AllElements();
  int raised = 0;
  for (std::size_t i = 0; i < rings.size(); ++i) {
    DeformElement& ring = *rings[i];
    const float target = ring.TargetHeight();
    if (target < 0) throw std::runtime_error(name + ": the scan gave ring " + std::to_string(i) + " no height");
    const float rise = target - ring.StartHeight();
    if (rise >= FLAT_RISE && rise < RAISED_RISE)
      throw std::runtime_error(name + ": ring " + std::to_string(i) + " rises only " + std::to_string(rise) +
                               "; make it flat or raise it at least " + std::to_string(RAISED_RISE));
    if (rise >= RAISED_RISE) ++raised;
    ring.SetHeight(target);
    const float along = (ring.transform()->localPosition().x) / (0.5f * L.span());
    ring.SetColor(level.ColorAt(along));
  }
  if (raised == 0) throw std::runtime_error(name + ": no ring rises; a target must ask for some winding");

  // The key must hang over a ring the player can raise, low enough to be reached.
  auto nearestRing = [&](float along) {
    return *std::min_element(rings.begin(), rings.end(), [&](DeformElement* a, DeformElement* b) {
      return std::fabs(a->transform()->localPosition().x - CoilX(along)) <
             std::fabs(b->transform()->localPosition().x - CoilX(along));
    });
  };
  DeformElement* under = nearestRing(level.keyX);
  if (under->TargetHeight() - under->StartHeight() < RAISED_RISE)
    throw std::runtime_error(name + ": the key hangs over a ring that does not rise");
  if (level.keyAbove < 0 || level.keyAbove > 0.3f) throw std::runtime_error(name + ": the key's \"above\" is 0 to 0.3");

  for (const DecorationPlacement& d : level.decorations) {
    DeformElement* ring = nearestRing(d.x);
    if (ring->TargetHeight() - ring->StartHeight() < RAISED_RISE)
      throw std::runtime_error(name + ": decoration '" + d.id + "' sits where no thread is wound");
    GameObject* marker = GameObject::Create("Decoration_" + d.id, coil->Root());
    marker->AddComponent<DecorationMarker>()->_id = d.id;
    const float r = level.RadiusAt(d.x);
    const float side = std::clamp(d.side, -r, r);
    marker->transform()->SetLocalPosition({CoilX(d.x), side, std::sqrt(std::max(r * r - side * side, 0.0f))});
  }

  const std::string id = SpoolsTargetsController::TargetId(saver->LevelIndex());
  if (!targets.Save(*coil, id, saver->GetLevel()->SpoolMaterialId(), false))
    throw std::runtime_error(name + ": index " + std::to_string(level.index) + " is used by another level");
  DestroyImmediate(holder);
  DestroyImmediate(silhouette);
}

LevelTemplateInfo CatalogueEntry(const LevelSource& level, const SpoolTargetInfo& target) {
  LevelTemplateInfo info;
  info._index = level.index;
  info._name = level.name;
  info._materialId = level.material;
  info._keyX = CoilX(level.keyX);
  // Over the ring nearest the key: its target height plus the authored gap.
  const CoilLayout& L = CoilContent::Layout();
  int nearest = 0;
  for (int i = 1; i < L.ringCount; ++i)
    if (std::fabs(L.RingX(i) - info._keyX) < std::fabs(L.RingX(nearest) - info._keyX)) nearest = i;
  info._keyHeight = target._targetHeights[static_cast<std::size_t>(nearest)] + level.keyAbove;
  for (const Tier& t : level.tiers) info._progressSettings._resultProgressInfos.push_back({t.progress, t.reward});
  info._starFactors = level.stars;
  return info;
}

/// Reads both files back through the game's loader and checks them against the sources.
void Verify(const std::vector<LevelSource>& levels) {
  auto targets = Saves::LoadFromResources<SpoolsTargetsStorage>(SpoolsTargetsController::STORAGE_FILE_NAME);
  auto catalogue = Saves::LoadFromResources<LevelCatalogue>(LevelCatalogue::RESOURCE_NAME);
  if (!targets || !catalogue) throw std::runtime_error("the written files cannot be read back");
  if (targets->_targetInfos.size() != levels.size() || catalogue->_levels.size() != levels.size())
    throw std::runtime_error("the written files do not hold one entry per level");
  const std::size_t rings = static_cast<std::size_t>(CoilContent::Layout().ringCount);
  for (const SpoolTargetInfo& t : targets->_targetInfos)
    if (t._targetHeights.size() != rings || t._colors.size() != rings)
      throw std::runtime_error(t._id + ": not one height and one colour per ring");
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options options = ParseArgs(argc, argv);
    if (std::optional<std::string> error = Tuning::Load(options.assets)) throw std::runtime_error(*error);
    const CoilLayout& L = CoilContent::Layout();

    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(options.sources))
      if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    if (files.empty()) throw std::runtime_error("no level sources in " + options.sources.string());
    std::vector<LevelSource> levels;
    std::set<int> indices;
    for (const auto& file : files) {
      levels.push_back(ReadLevelSource(file, L.coreRadius, MAX_RADIUS));
      CheckColours(levels.back());
      CheckDecorations(levels.back());
      if (!indices.insert(levels.back().index).second)
        throw std::runtime_error(file.filename().string() + ": index " + std::to_string(levels.back().index) +
                                 " is used by another level");
    }

    std::filesystem::create_directories(options.out);
    // Always from scratch: nothing of an older build survives into the new files.
    for (const char* name : {SpoolsTargetsController::STORAGE_FILE_NAME, LevelCatalogue::RESOURCE_NAME})
      std::filesystem::remove(options.out / (std::string(name) + std::string(Paths::RESOURCE_EXTENSION)));

    Paths paths;
    paths.SetResourcesDir(options.out);
    paths.SetDataDir(options.out / "authoring-data");
    MemoryPreferenceStore store;
    Saves::Install(store, paths);
    // The display outlives the engine: the engine's meshes and textures free their GPU copies on it.
    std::unique_ptr<Display> display = Display::CreateHeadless(SCAN_WIDTH, SCAN_HEIGHT);
    if (!display) throw std::runtime_error("the silhouettes need a GL display and none could be made");
    Engine engine;
    Physics::Install(PhysicsWorld::CreateBullet());
    Screen::SetSize(SCAN_WIDTH, SCAN_HEIGHT);
    SceneRenderer::SetDevice(&display->Device());

    ScanScene scene = BuildScanScene();
    GameObject* storage = GameObject::Create("SpoolsTargetsController");
    storage->SetActive(false);
    auto* targets = storage->AddComponent<SpoolsTargetsController>();
    targets->_writeMissingStorage = true;
    storage->SetActive(true);

    LevelCatalogue catalogue;
    for (const LevelSource& level : levels) {
      BuildTarget(level, scene, *targets);
      catalogue._levels.push_back(
          CatalogueEntry(level, *targets->Find(SpoolsTargetsController::TargetId(level.index))));
    }
    Saves::Save(LevelCatalogue::RESOURCE_NAME, catalogue, true);
    Verify(levels);
    std::filesystem::remove_all(options.out / "authoring-data");
    std::printf("spoolwright_levels: %zu levels\n", levels.size());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "spoolwright_levels: %s\n", e.what());
    return 1;
  }
}
