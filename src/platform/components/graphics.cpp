/*
 * Keeps the device as a plain pointer in the current engine's module and never deletes it, so its
 * owner must outlive its use here.
 */
#include "platform/components/graphics.h"

#include "platform/core/engine.h"
#include "platform/render/graphics_device.h"

namespace sw {

namespace {
struct GraphicsModule {
  GraphicsDevice* device = nullptr;
};
GraphicsModule& Module() { return Engine::Current().Module<GraphicsModule>("graphics"); }
}  // namespace

GraphicsDevice* Graphics::Device() { return Module().device; }

void Graphics::SetDevice(GraphicsDevice* device) { Module().device = device; }

void Graphics::SetActiveTarget(RenderTexture* target) {
  // Without a device this does nothing.
  if (GraphicsDevice* d = Device()) d->BeginPass(target);
}

}  // namespace sw
