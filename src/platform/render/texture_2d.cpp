#include "platform/render/texture_2d.h"

#include "platform/core/log.h"
#include "platform/render/gpu_resource_table.h"
#include "platform/render/graphics_device.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>

namespace sw {

namespace {

// GPU-only pictures waiting for their upload ahead of first draw. Pictures may be made on a loading
// thread, so the queue has a lock; it only ever holds live pictures (they leave it when they die).
struct UploadQueue {
  std::mutex mutex;
  std::deque<const Texture2D*> waiting;
};

// Never destroyed: pictures held by statics die at exit, in an order that may come after it.
UploadQueue& Queue() {
  static UploadQueue* queue = new UploadQueue;
  return *queue;
}

}  // namespace

Texture2D::Texture2D(int width, int height)
    : Texture(TextureKind::Texture2D, width, height, FilterMode::Bilinear, WrapMode::Repeat),
      image_(Width(), Height()) {}

Texture2D::Texture2D(Image image)
    : Texture(TextureKind::Texture2D, image.width, image.height, FilterMode::Bilinear, WrapMode::Repeat),
      image_(std::move(image)) {}

Texture2D::Texture2D(const Texture2D& other)
    : Texture(other), image_(other.GetImage()), gpuOnly_(other.gpuOnly_), storage_(other.storage_) {
  // A copy starts without a GPU copy of its own, so a GPU-only one waits for its upload too.
  if (gpuOnly_) Enqueue();
}

Texture2D& Texture2D::operator=(const Texture2D& other) {
  if (this == &other) return *this;
  Texture::operator=(other);
  image_ = other.GetImage();
  pixelsOnGpu_ = false;
  gpuOnly_ = other.gpuOnly_;
  storage_ = other.storage_;
  if (gpuOnly_) Enqueue();
  return *this;
}

Texture2D::~Texture2D() { Dequeue(); }

const Image& Texture2D::GetImage() const {
  if (pixelsOnGpu_) BringBackPixels();
  return image_;
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
  if (pixelsOnGpu_) BringBackPixels();
  image_.SetPixel(x, y, c);
}

void Texture2D::SetPixels(const Image& image) {
  image_ = image;
  pixelsOnGpu_ = false;
  if (image.width != Width() || image.height != Height()) SetSize(image.width, image.height);
}

void Texture2D::ReadPixels(GraphicsDevice& device, const RectInt& source, int destX, int destY) {
  // Only the part that fits into our image is worth reading.
  RectInt dest = RectInt::Intersect({destX, destY, source.width, source.height}, {0, 0, Width(), Height()});
  if (dest.Empty()) return;
  if (pixelsOnGpu_) BringBackPixels();
  RectInt read{source.x + (dest.x - destX), source.y + (dest.y - destY), dest.width, dest.height};
  // The read lands in a scratch picture that goes when the read is done: pictures are read once
  // or twice a level, and a kept scratch would double what each of them holds for its life.
  Image scratch;
  device.ReadPixels(read, scratch);
  const std::size_t rowBytes = static_cast<std::size_t>(dest.width) * 4;
  for (int row = 0; row < dest.height; ++row)
    std::memcpy(image_.Row(dest.y + row) + static_cast<std::size_t>(dest.x) * 4, scratch.Row(row), rowBytes);
}

void Texture2D::Apply() {
  Touch();
  if (gpuOnly_) Enqueue();
}

void Texture2D::SetGpuOnly(bool gpuOnly) {
  if (gpuOnly == gpuOnly_) return;
  gpuOnly_ = gpuOnly;
  if (gpuOnly) {
    Enqueue();
  } else {
    if (pixelsOnGpu_) BringBackPixels();
    Dequeue();
  }
}

void Texture2D::SetStorage(TextureStorage storage) {
  if (storage == storage_) return;
  if (pixelsOnGpu_) BringBackPixels();
  storage_ = storage;
  Touch();
}

bool Texture2D::Uploaded() const {
  if (!gpuOnly_ || pixelsOnGpu_) return false;
  image_ = Image{};
  pixelsOnGpu_ = true;
  return true;
}

void Texture2D::TakeBackPixels(Image pixels) const {
  if (!pixelsOnGpu_) return;
  image_ = std::move(pixels);
  pixelsOnGpu_ = false;
  // Re-uploaded by the next device that draws it, ahead of time like the first.
  Enqueue();
}

void Texture2D::BringBackPixels() const {
  pixelsOnGpu_ = false;
  Image pixels;
  if (GpuResourceTable::ReadBack(GpuHandle(), Version(), pixels) && pixels.width == Width() &&
      pixels.height == Height()) {
    image_ = std::move(pixels);
    return;
  }
  // Devices give the pixels back before they free their copy, so this means a fault.
  Log::Error("Texture2D: the pixels of a {}x{} picture were on the GPU only, and it cannot read them", Width(),
             Height());
  image_ = Image(Width(), Height());
}

void Texture2D::Enqueue() const {
  UploadQueue& q = Queue();
  std::lock_guard lock(q.mutex);
  if (queued_) return;
  queued_ = true;
  q.waiting.push_back(this);
}

void Texture2D::Dequeue() const {
  UploadQueue& q = Queue();
  std::lock_guard lock(q.mutex);
  if (!queued_) return;
  queued_ = false;
  q.waiting.erase(std::find(q.waiting.begin(), q.waiting.end(), this));
}

bool Texture2D::UploadNextQueued(const std::function<void(const Texture2D&)>& upload) {
  UploadQueue& q = Queue();
  std::lock_guard lock(q.mutex);
  if (q.waiting.empty()) return false;
  const Texture2D* next = q.waiting.front();
  q.waiting.pop_front();
  next->queued_ = false;
  upload(*next);
  return true;
}

std::size_t Texture2D::UploadQueueLength() {
  UploadQueue& q = Queue();
  std::lock_guard lock(q.mutex);
  return q.waiting.size();
}

}  // namespace sw
