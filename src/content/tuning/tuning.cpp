/*
 * Turns the data files into typed values and installs them for Tuning::Get. Load parses the whole
 * list into a local tuple first and moves it into the per-type slots only when all of it was read,
 * so no caller sees a half-loaded set.
 */
#include "content/tuning/tuning.h"

#include "content/ads/ad_units_tuning.h"
#include "content/coil/coil_tuning.h"
#include "content/levels/levels_tuning.h"
#include "content/rewards/rewards_tuning.h"
#include "content/scenes/camera_tuning.h"
#include "content/scenes/shop_tuning.h"
#include "content/stages/decoration_tuning.h"
#include "content/stages/thread_tuning.h"
#include "content/ui/ui_tuning.h"

#include <stdexcept>
#include <tuple>

namespace sw {

namespace {

// Every tuning file of the game, read in this order. A new file: its struct, one entry here.
using TuningFiles = std::tuple<CoilTuning, ThreadTuning, CameraTuning, LevelsTuning, UiTuning, AdUnitsTuning,
                               ShopPreviewTuning, DecorationTuning, RewardsTuning>;

constexpr const char* DATA_FOLDER = "data";

}  // namespace

void ReadData(const DataNode& node, AnimationCurve& curve) {
  if (!node.IsList() || node.size() == 0) node.Fail("wants a list of keys [time, value, inTangent, outTangent]");
  std::vector<Keyframe> keys;
  for (std::size_t i = 0; i < node.size(); ++i) {
    const DataNode& key = node[i];
    // For example [0.5, 1, 0, 0] is the value 1 at time 0.5 with flat tangents.
    if (!key.IsList() || key.size() != 4) key.Fail("wants a key [time, value, inTangent, outTangent]");
    keys.push_back({key[0].Float(), key[1].Float(), key[2].Float(), key[3].Float()});
  }
  curve = AnimationCurve(std::move(keys));
}

namespace Tuning {

std::optional<std::string> Load(const std::filesystem::path& resourcesDir) {
  const std::filesystem::path folder = resourcesDir / DATA_FOLDER;
  TuningFiles read;
  // Slots are found by type alone, so a struct may stand in TuningFiles only once. Clearing them
  // also drops the values of an earlier successful Load.
  auto clear = [](auto&... files) { (detail::Slot<std::decay_t<decltype(files)>>().reset(), ...); };
  try {
    // The comma fold runs left to right, so the error returned belongs to the first bad file in
    // list order.
    std::apply([&](auto&... files) { (ReadFields(DataFile::Read(folder / files.FILE), files), ...); }, read);
  } catch (const DataError& e) {
    std::apply(clear, read);
    return std::string(e.what());
  }
  std::apply([](auto&... files) { ((detail::Slot<std::decay_t<decltype(files)>>() = std::move(files)), ...); }, read);
  return std::nullopt;
}

namespace detail {
void NotLoaded(std::string_view file) {
  throw std::logic_error("Tuning " + std::string(file) + " read before Tuning::Load succeeded");
}
}  // namespace detail

}  // namespace Tuning
}  // namespace sw
