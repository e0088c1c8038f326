#include "platform/render/image.h"

#include "platform/core/log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <fstream>

namespace sw {

namespace {
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }
}  // namespace

Image::Image(int w, int h, Color fill) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4) {
  std::uint8_t px[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
  for (std::size_t i = 0; i < rgba.size(); i += 4) std::memcpy(&rgba[i], px, 4);
}

Color Image::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Image::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

bool Image::WritePng(const std::string& path) const {
  if (Empty()) {
    Log::Error("WritePng: empty image for {}", path);
    return false;
  }
  // Through a stream of ours: the library's own file writing does not notice a full disk.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  auto sink = [](void* stream, void* data, int size) {
    static_cast<std::ofstream*>(stream)->write(static_cast<const char*>(data), size);
  };
  // Top row first by walking the rows backwards (a negative stride from the last row), not by the
  // encoder's flip switch: that is one switch for the whole process, and a picture may be encoded
  // on the file writer's thread while a screenshot is encoded on the main thread.
  const int stride = width * 4;
  const std::uint8_t* topRow = rgba.data() + static_cast<std::size_t>(height - 1) * stride;
  int ok = out ? stbi_write_png_to_func(sink, &out, width, height, 4, topRow, -stride) : 0;
  out.close();
  if (out.fail()) ok = 0;
  if (!ok) Log::Error("WritePng: cannot write {}", path);
  return ok != 0;
}

std::optional<Image> Image::Decode(const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty()) return std::nullopt;
  int w = 0, h = 0, n = 0;
  stbi_set_flip_vertically_on_load(1);
  unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
  stbi_set_flip_vertically_on_load(0);
  if (!data) return std::nullopt;
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  return img;
}

}  // namespace sw
