#pragma once
// The order in which the shop's roulette lights its cells.
#include <functional>
#include <vector>

namespace sw {

class ShopItemSettings;

namespace ShopRoulette {

inline constexpr int STEPS = 5;
inline constexpr float FIRST_WAIT = 0.1f;
inline constexpr float LAST_WAIT = 0.5f;

/// Seconds the step-th lit cell stays lit: 0.1 growing towards 0.5, 1.3 seconds over five steps.
constexpr float StepWait(int step) {
  return FIRST_WAIT + (LAST_WAIT - FIRST_WAIT) * static_cast<float>(step) / static_cast<float>(STEPS);
}

/// STEPS items of candidates (two or more) ending on pick, never the same twice in a row. The
/// pick is drawn before the roulette starts, so the purchase is committed with the price; the
/// lights are drawn backwards from it, each uniformly among the candidates other than the one
/// after it, which gives the same chances as drawing them forwards and keeping the last.
/// random(n) gives a uniform whole number in [0, n).
std::vector<ShopItemSettings*> Sequence(const std::vector<ShopItemSettings*>& candidates, ShopItemSettings* pick,
                                        const std::function<int(int)>& random);

}  // namespace ShopRoulette
}  // namespace sw
