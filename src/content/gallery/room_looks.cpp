#include "content/gallery/room_looks.h"

#include "content/art/palette.h"
#include "content/primitives.h"
#include "platform/components/renderers.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/shader.h"
#include "platform/render/texture_2d.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace sw::GalleryContent {

namespace {

constexpr float WALL_Z = -1.6f;
constexpr float FLOOR_Y = -1.05f;
constexpr float FLOOR_DEPTH = 4.2f;
constexpr float WALL_HEIGHT = 6.4f;
constexpr float PLINTH_TOP = SLOT_POSITIONS[1].y - 0.5f;
constexpr float SHELF_TOP = SLOT_POSITIONS[0].y - 0.5f;

float Smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

Color Lerp(const Color& a, const Color& b, float t) { return Palette::Mix(a, b, std::clamp(t, 0.0f, 1.0f)); }

/// A picture painted pixel by pixel from (u, v) in [0, 1], v up.
std::shared_ptr<Texture2D> Paint(int w, int h, const std::function<Color(float u, float v)>& f) {
  Image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.SetPixel(x, y,
                     f((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                       (static_cast<float>(y) + 0.5f) / static_cast<float>(h)));
  return SmoothTexture(std::move(image));
}

std::shared_ptr<Material> Unlit(const std::shared_ptr<Texture2D>& texture) {
  auto m = std::make_shared<Material>("Unlit");
  m->SetTexture("_MainTex", texture);
  return m;
}

std::shared_ptr<Material> Lit(const Color& c, float specular = 0.0f, float glossiness = 0.5f) {
  auto m = std::make_shared<Material>("Standard");
  m->SetColor("_Color", c);
  m->SetFloat(Shader::SPECULAR_ID, specular);
  m->SetFloat(Shader::GLOSSINESS_ID, glossiness);
  return m;
}

/// A box centred on the origin, each face with its own vertices so the edges stay crisp.
std::shared_ptr<Mesh> BoxMesh(Vector3 size) {
  const Vector3 h = size * 0.5f;
  std::vector<Vector3> v;
  std::vector<Vector2> uv;
  std::vector<std::uint32_t> t;
  auto face = [&](Vector3 n, Vector3 a, Vector3 b) {
    const auto base = static_cast<std::uint32_t>(v.size());
    const Vector3 c = n * h;
    const Vector3 da = a * h, db = b * h;
    v.insert(v.end(), {c - da - db, c + da - db, c + da + db, c - da + db});
    uv.insert(uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  };
  face({0, 0, 1}, {1, 0, 0}, {0, 1, 0});
  face({0, 0, -1}, {-1, 0, 0}, {0, 1, 0});
  face({1, 0, 0}, {0, 0, -1}, {0, 1, 0});
  face({-1, 0, 0}, {0, 0, 1}, {0, 1, 0});
  face({0, 1, 0}, {1, 0, 0}, {0, 0, -1});
  face({0, -1, 0}, {1, 0, 0}, {0, 0, 1});
  auto m = std::make_shared<Mesh>();
  m->name = "Box";
  m->SetVertices(std::move(v));
  m->SetUV(std::move(uv));
  m->SetTriangles(std::move(t));
  m->RecalculateNormals();
  m->RecalculateBounds();
  return m;
}

GameObject* Part(Transform* parent, const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                 Vector3 position, Vector3 euler = {0, 0, 0}) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(position);
  go->transform()->SetLocalEulerAngles(euler);
  go->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
  go->AddComponent<MeshRenderer>()->sharedMaterial = std::move(material);
  return go;
}

/// Where on the wall picture (u, v) a point of the wall plane lies.
Vector2 WallUV(float x, float y) {
  return {x / ROOM_WIDTH + 0.5f, (y - (FLOOR_Y + WALL_HEIGHT * 0.5f)) / WALL_HEIGHT + 0.5f};
}

/// Pools of light on the wall behind each slot, brightest at the spool and fading outwards.
float WallLight(float u, float v, float spread) {
  float light = 0;
  for (const Vector3& slot : SLOT_POSITIONS) {
    const Vector2 c = WallUV(slot.x, slot.y + 0.3f);
    const float dx = (u - c.x) * ROOM_WIDTH, dy = (v - c.y) * WALL_HEIGHT * 0.8f;
    light = std::max(light, std::exp(-(dx * dx + dy * dy) / (spread * spread)));
  }
  return light;
}

/// Soft dark ellipses under things standing on the floor (the plinths), v = 1 at the wall.
float FloorShadow(float u, float v, const std::vector<Vector2>& spots, float radius) {
  float shade = 0;
  for (const Vector2& s : spots) {
    const float dx = (u - s.x) * ROOM_WIDTH, dz = (v - s.y) * FLOOR_DEPTH;
    const float d = std::sqrt(dx * dx + dz * dz * 2.2f) / radius;
    shade = std::max(shade, 1.0f - Smooth(0.55f, 1.0f, d));
  }
  return shade;
}

Vector2 FloorUV(float x, float z) { return {x / ROOM_WIDTH + 0.5f, (z - (WALL_Z + FLOOR_DEPTH)) / -FLOOR_DEPTH}; }

std::vector<Vector2> PlinthSpots() {
  return {FloorUV(SLOT_POSITIONS[1].x, SLOT_POSITIONS[1].z), FloorUV(SLOT_POSITIONS[2].x, SLOT_POSITIONS[2].z)};
}

/// A display pin rising from a stand through the slot: a spool sits threaded on it, so one wound
/// only in its middle stands on the pin instead of floating over the stand.
void Pin(Transform* look, const Vector3& slot, float standTop, const std::shared_ptr<Material>& material) {
  const float top = slot.y + 0.62f, height = top - standTop;
  Part(look, "Pin", CylinderMesh(0.035f, height, 16), material, {slot.x, standTop + height * 0.5f, slot.z},
       {-90, 0, 0});
  Part(look, "PinCap", SphereMesh(0.05f, 12, 8), material, {slot.x, top, slot.z});
}

void Shell(Transform* look, const std::shared_ptr<Texture2D>& wall, const std::shared_ptr<Texture2D>& floor) {
  Part(look, "Wall", QuadMesh(ROOM_WIDTH, WALL_HEIGHT), Unlit(wall), {0, FLOOR_Y + WALL_HEIGHT * 0.5f, WALL_Z});
  Part(look, "Floor", QuadMesh(ROOM_WIDTH, FLOOR_DEPTH), Unlit(floor), {0, FLOOR_Y, WALL_Z + FLOOR_DEPTH * 0.5f},
       {-90, 0, 0});
}

// ---- The atelier: warm plaster, a wooden wainscot and floor, round white plinths -------------

/// A look's painted pictures, made on first use and kept for the process: every opening of the
/// gallery builds its rooms afresh, and painting them is the slow part.
struct Pictures {
  std::shared_ptr<Texture2D> wall, floor;
};

Pictures AtelierPictures();
Pictures SalonPictures();
void AtelierStands(Transform* look);
void SalonStands(Transform* look);

void Atelier(Transform* look) {
  static const Pictures pictures = AtelierPictures();
  Shell(look, pictures.wall, pictures.floor);
  AtelierStands(look);
}

void Salon(Transform* look) {
  static const Pictures pictures = SalonPictures();
  Shell(look, pictures.wall, pictures.floor);
  SalonStands(look);
}

Pictures AtelierPictures() {
  const Color plaster = Color::Hex(0xF6D9C4), plasterShade = Color::Hex(0xD9A98F), glow = Color::Hex(0xFFF3DF);
  const Color wood = Color::Hex(0xB9825A), woodDark = Color::Hex(0x8A5A3C);
  const float wainscotTop = WallUV(0, FLOOR_Y + 0.9f).y;
  auto wall = Paint(384, 480, [=](float u, float v) {
    // Darker towards the ceiling and the corners: the light comes from the lamps over the slots.
    const float vignette = 0.55f * Smooth(0.55f, 1.0f, v) + 0.25f * Smooth(0.3f, 0.5f, std::fabs(u - 0.5f));
    Color c = Lerp(plaster, plasterShade, vignette);
    c = Lerp(c, glow, 0.75f * WallLight(u, v, 0.85f));
    if (v < wainscotTop) {
      // Vertical boards with a darker seam every tenth of the wall.
      const float board = std::fmod(u * 14.0f, 1.0f);
      Color b = Lerp(wood, woodDark, 0.35f + 0.3f * Smooth(0.85f, 1.0f, board));
      b = Lerp(b, woodDark, 0.4f * Smooth(0.2f, 0.0f, v / wainscotTop));
      c = b;
    } else if (v < wainscotTop + 0.012f) {
      c = Color::Hex(0xFFF7EE);  // the rail on top of the boards
    }
    return c;
  });
  const auto spots = PlinthSpots();
  auto floor = Paint(256, 256, [=](float u, float v) {
    // Planks running into the room, each a slightly different shade.
    const float plank = std::floor(u * 9.0f);
    const float tone = 0.5f + 0.5f * std::sin(plank * 12.9898f);
    Color c = Lerp(Color::Hex(0xC99670), Color::Hex(0xA8704C), tone * 0.6f);
    const float seam = std::fmod(u * 9.0f, 1.0f);
    c = Lerp(c, woodDark, 0.5f * Smooth(0.92f, 1.0f, seam));
    c = Lerp(c, woodDark, 0.45f * Smooth(0.55f, 1.0f, v));  // darker against the wall
    return Lerp(c, Color::Hex(0x4A2E28), 0.55f * FloorShadow(u, v, spots, 0.75f));
  });
  return {wall, floor};
}

void AtelierStands(Transform* look) {
  const auto brass = Lit(Color::Hex(0xC9A45C), 0.7f, 0.6f);
  for (std::size_t i = 0; i < SLOT_POSITIONS.size(); ++i)
    Pin(look, SLOT_POSITIONS[i], i == 0 ? SHELF_TOP : PLINTH_TOP, brass);
  // The wall shelf under slot 0, on two brackets, with a soft shadow painted by its own darker face.
  const Vector3 s = SLOT_POSITIONS[0];
  Part(look, "Shelf", BoxMesh({1.7f, 0.1f, 0.7f}), Lit(Color::Hex(0xA86E47), 0.25f, 0.4f),
       {s.x, SHELF_TOP - 0.05f, WALL_Z + 0.35f});
  for (float side : {-0.55f, 0.55f})
    Part(look, "Bracket", BoxMesh({0.08f, 0.32f, 0.5f}), Lit(Color::Hex(0x7B4B30)),
         {s.x + side, SHELF_TOP - 0.26f, WALL_Z + 0.25f});
  // Round plinths, white with a gold band.
  for (int i = 1; i <= 2; ++i) {
    const Vector3 p = SLOT_POSITIONS[static_cast<std::size_t>(i)];
    const float height = PLINTH_TOP - FLOOR_Y;
    Part(look, "Plinth", CylinderMesh(0.42f, height, 48), Lit(Color::Hex(0xFFF8F0), 0.2f, 0.35f),
         {p.x, FLOOR_Y + height * 0.5f, p.z}, {-90, 0, 0});
    Part(look, "PlinthBand", CylinderMesh(0.445f, 0.07f, 48), Lit(Palette::GOLD, 0.6f, 0.6f),
         {p.x, PLINTH_TOP - 0.06f, p.z}, {-90, 0, 0});
    Part(look, "PlinthFoot", CylinderMesh(0.47f, 0.1f, 48), Lit(Color::Hex(0xEADFD6), 0.1f, 0.3f),
         {p.x, FLOOR_Y + 0.05f, p.z}, {-90, 0, 0});
  }
}

// ---- The salon: cool teal panels, an arched niche, a checkered stone floor, square plinths ------

Pictures SalonPictures() {
  const Color teal = Color::Hex(0x9FD3CB), tealShade = Color::Hex(0x5E9E98), glow = Color::Hex(0xE8FFF8);
  const Color niche = Color::Hex(0x6FB1A8);
  const Vector2 top = WallUV(SLOT_POSITIONS[0].x, SLOT_POSITIONS[0].y);
  auto wall = Paint(384, 480, [=](float u, float v) {
    const float vignette = 0.5f * Smooth(0.6f, 1.0f, v) + 0.3f * Smooth(0.3f, 0.5f, std::fabs(u - 0.5f));
    Color c = Lerp(teal, tealShade, vignette);
    // Raised panels: a lighter frame line inside each bay.
    const float bay = std::fmod(u * 5.0f, 1.0f);
    const bool frame = (std::fabs(bay - 0.1f) < 0.012f || std::fabs(bay - 0.9f) < 0.012f) && v > 0.08f && v < 0.9f;
    if (frame) c = Lerp(c, Color::White(), 0.35f);
    // The arched niche behind the shelf spool.
    const float nx = (u - top.x) * ROOM_WIDTH, ny = (v - top.y) * WALL_HEIGHT;
    const float archR = 0.8f;
    const bool inNiche =
        std::fabs(nx) < archR && ny > -0.75f && (ny < 0.35f || nx * nx + (ny - 0.35f) * (ny - 0.35f) < archR * archR);
    if (inNiche) c = Lerp(niche, glow, 0.6f * std::exp(-(nx * nx + (ny - 0.2f) * (ny - 0.2f)) / 0.5f));
    c = Lerp(c, glow, 0.5f * WallLight(u, v, 0.7f) * (inNiche ? 0.3f : 1.0f));
    if (v < 0.06f) c = Color::Hex(0xF4F1EA);  // skirting
    return c;
  });
  const auto spots = PlinthSpots();
  auto floor = Paint(256, 256, [=](float u, float v) {
    // Marble tiles laid on the diagonal.
    const float a = (u * ROOM_WIDTH + v * FLOOR_DEPTH) * 1.1f, b = (u * ROOM_WIDTH - v * FLOOR_DEPTH) * 1.1f;
    const bool dark = (static_cast<int>(std::floor(a)) + static_cast<int>(std::floor(b))) % 2 != 0;
    Color c = dark ? Color::Hex(0x4F6F78) : Color::Hex(0xEDEBE4);
    c = Lerp(c, Color::Hex(0x2F4A52), 0.4f * Smooth(0.5f, 1.0f, v));
    return Lerp(c, Color::Hex(0x1E2F36), 0.5f * FloorShadow(u, v, spots, 0.72f));
  });
  return {wall, floor};
}

void SalonStands(Transform* look) {
  const auto silver = Lit(Color::Hex(0xD8DEE2), 0.8f, 0.7f);
  for (std::size_t i = 0; i < SLOT_POSITIONS.size(); ++i)
    Pin(look, SLOT_POSITIONS[i], i == 0 ? SHELF_TOP : PLINTH_TOP, silver);
  const Vector3 s = SLOT_POSITIONS[0];
  Part(look, "Shelf", BoxMesh({1.3f, 0.12f, 0.55f}), Lit(Color::Hex(0xF7F4EE), 0.5f, 0.7f),
       {s.x, SHELF_TOP - 0.06f, s.z});
  for (int i = 1; i <= 2; ++i) {
    const Vector3 p = SLOT_POSITIONS[static_cast<std::size_t>(i)];
    const float height = PLINTH_TOP - FLOOR_Y;
    Part(look, "Plinth", BoxMesh({0.74f, height, 0.74f}), Lit(Color::Hex(0x5B4A7A), 0.3f, 0.5f),
         {p.x, FLOOR_Y + height * 0.5f, p.z});
    Part(look, "PlinthTop", BoxMesh({0.84f, 0.08f, 0.84f}), Lit(Color::Hex(0xF7F4EE), 0.5f, 0.7f),
         {p.x, PLINTH_TOP - 0.04f, p.z});
  }
}

}  // namespace

GameObject* BuildRoomLook(Transform* parent, int look) {
  GameObject* go = GameObject::Create(look == 0 ? "Atelier" : "Salon", parent);
  if (look == 0)
    Atelier(go->transform());
  else
    Salon(go->transform());
  return go;
}

}  // namespace sw::GalleryContent
