/*
 * Flattens the root canvases into one list, bottom first, while fades and raycast blocking pass
 * down from parent to child. CollectCanvas seeds both from the groups above the canvas; Walk then
 * appends an object's own graphics before those of its children.
 */
#include "platform/ui/graphic_order.h"

#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace sw {

namespace {

void Walk(const GameObject& go, float parentAlpha, bool parentBlocks, std::vector<GraphicOrder::Entry>& out) {
  if (!go.activeSelf() || go.isDestroyQueued()) return;
  float alpha = parentAlpha;
  bool blocks = parentBlocks;
  // Entries from here on belong to this object. Their alpha is filled in after the loop: graphics
  // at 0.5 and 0.8 under a parent alpha of 1 both get 0.4.
  const std::size_t first = out.size();
  for (auto& c : go.components()) {
    if (!c->enabled() || c.get() == go.transform()) continue;
    if (auto* g = dynamic_cast<Graphic*>(c.get())) {
      alpha *= g->alpha;
      // Without a RectTransform a graphic is not listed, yet its alpha still fades the rest of the
      // object and the children.
      if (g->isActiveAndEnabled() && g->rectTransform()) out.push_back({g, 0.0f, g->raycastTarget});
    } else if (auto* group = dynamic_cast<const CanvasGroup*>(c.get())) {
      alpha *= group->alpha;
      blocks = blocks && group->blocksRaycasts;
    }
  }
  // Every fade on the object applies to each of its graphics, whatever the component order.
  for (std::size_t i = first; i < out.size(); ++i) {
    out[i].alpha = alpha;
    out[i].raycastable = out[i].raycastable && blocks;
  }
  for (Transform* child : go.transform()->children()) Walk(*child->gameObject(), alpha, blocks, out);
}

}  // namespace

void GraphicOrder::CollectCanvas(const Canvas& canvas, std::vector<Entry>& out) {
  const GameObject* go = canvas.gameObject();
  if (!go->activeInHierarchy()) return;
  // Fades set above the canvas object (a plain parent carrying a group) still count.
  float alpha = 1.0f;
  bool blocks = true;
  // Starts at the parent because Walk counts the canvas object's own groups; starting lower would
  // apply them twice.
  for (Transform* t = go->transform()->parent(); t; t = t->parent()) {
    for (CanvasGroup* g : t->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      alpha *= g->alpha;
      blocks = blocks && g->blocksRaycasts;
    }
  }
  Walk(*go, alpha, blocks, out);
}

void GraphicOrder::Collect(std::vector<Entry>& out) {
  out.clear();
  for (Canvas* canvas : Canvas::RootCanvases()) CollectCanvas(*canvas, out);
}

}  // namespace sw
