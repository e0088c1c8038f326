/*
 * Walks from a transform up to the root and stops at the first enabled CanvasGroup that refuses; a
 * null transform, or one with no groups, is allowed.
 */
#include "platform/ui/canvas_group.h"

namespace sw {

namespace {

template <class F>
bool AllGroups(const Transform* t, F&& ok) {
  for (; t; t = t->parent())
    for (CanvasGroup* g : t->GetComponents<CanvasGroup>())
      if (g->enabled() && !ok(*g)) return false;
  return true;
}

}  // namespace

bool CanvasGroup::AllowsInteraction(const Transform* t) {
  return AllGroups(t, [](const CanvasGroup& g) { return g.interactable; });
}

bool CanvasGroup::AllowsRaycasts(const Transform* t) {
  return AllGroups(t, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

}  // namespace sw
