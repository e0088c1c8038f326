/*
 * Tests each threshold separately: with 0.25, 0.5 and 0.75, progress 0.5 gives 2.
 */
#include "model/result_stars_settings.h"

namespace sw {

int ResultStarsSettings::GetStarsCount(float progress) const {
  int stars = 0;
  for (const ProgressStarInfo& s : _starInfos)
    if (progress >= s._factorToActivate) ++stars;
  return stars;
}

}  // namespace sw
