#include "platform/ui/font_texture.h"

#include "platform/render/texture_2d.h"
#include "platform/text/font.h"

#include <algorithm>
#include <vector>

namespace sw {

namespace {

struct Entry {
  std::weak_ptr<Font> font;
  const Font* key = nullptr;
  std::uint32_t atlasVersion = 0;
  std::unique_ptr<Texture2D> texture;
};

// Fonts are few (one or two faces for the whole game), so a short list beats a map.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace

const Texture2D* FontTexture::For(const std::shared_ptr<Font>& font) {
  if (!font) return nullptr;
  auto& entries = Entries();
  // A freed font's slot may be reused by a new font at the same address: match on the live font.
  entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.font.expired(); }),
                entries.end());
  auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.key == font.get(); });
  if (it == entries.end()) {
    Entry e;
    e.font = font;
    e.key = font.get();
    e.atlasVersion = font->atlasVersion();
    e.texture = std::make_unique<Texture2D>(font->atlas());
    // Glyphs sit next to each other in the atlas; repeating would bleed the far edge in.
    e.texture->SetWrapMode(WrapMode::Clamp);
    // The font keeps the coverage itself, so this picture is only for the GPU; and it is white with
    // coverage in alpha, so the GPU needs only the alpha.
    e.texture->SetStorage(TextureStorage::WhiteAlpha);
    e.texture->SetGpuOnly(true);
    entries.push_back(std::move(e));
    return entries.back().texture.get();
  }
  if (it->atlasVersion != font->atlasVersion()) {
    it->atlasVersion = font->atlasVersion();
    it->texture->SetPixels(font->atlas());
    it->texture->Apply();
  }
  return it->texture.get();
}

}  // namespace sw
