/*
 * Finds the decorations a coil's target asks for, and lists or counts the kinds among them.
 * Callers get a pointer to the list itself, not a copy, so it must not outlive the list's owner.
 */
#include "stages/decoration_targets.h"

#include "scoring/coil_progress_controller.h"

#include <algorithm>

namespace sw {

const std::vector<DecorationInfo>* TargetDecorationsOf(const Component* coil) {
  if (!coil) return nullptr;
  // A list set on the coil wins even when it is empty, so the result is then an empty list and not
  // null.
  if (IDecorationTargets* list = coil->GetComponent<IDecorationTargets>()) return &list->TargetDecorations();
  CoilProgressController* progress = coil->GetComponent<CoilProgressController>();
  return progress && progress->HasTarget() ? &progress->TargetInfo()._decorationInfos : nullptr;
}

namespace DecorationTargets {

std::vector<std::string> UniqueIds(const std::vector<DecorationInfo>& decorations) {
  std::vector<std::string> ids;
  for (const DecorationInfo& d : decorations)
    if (std::find(ids.begin(), ids.end(), d._id) == ids.end()) ids.push_back(d._id);
  return ids;
}

int CountOf(const std::vector<DecorationInfo>& decorations, const std::string& id) {
  return static_cast<int>(
      std::count_if(decorations.begin(), decorations.end(), [&](const DecorationInfo& d) { return d._id == id; }));
}

}  // namespace DecorationTargets

}  // namespace sw
