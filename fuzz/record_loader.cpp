// Any bytes through the record loader, as each record type the game stores: a save file is
// whatever the disk hands back. Nothing may crash, hang or leak, and whatever loads must save
// and load back as itself.
#include "model/saves/custom_color.h"
#include "model/saves/position.h"
#include "model/spool_save_info.h"
#include "model/spool_target_info.h"
#include "model/store/store_controller.h"
#include "platform/storage/record_serializer.h"

#include <cstdint>
#include <cstdlib>
#include <span>

namespace sw {
// The small records that others embed carry no stored name; loaded alone they go by their own.
template <>
struct RecordType<CustomColor> {
  static constexpr std::string_view NAME = "CustomColor";
};
template <>
struct RecordType<Position> {
  static constexpr std::string_view NAME = "Position";
};
}  // namespace sw

namespace {

template <class T>
void Load(std::span<const std::uint8_t> bytes) {
  T record;
  try {
    record = sw::RecordSerializer::Deserialize<T>(bytes);
  } catch (const sw::RecordError&) {
    return;
  }
  const auto saved = sw::RecordSerializer::Serialize(record);
  if (sw::RecordSerializer::Serialize(sw::RecordSerializer::Deserialize<T>(saved)) != saved) std::abort();
}

template <class... T>
void LoadAs(std::span<const std::uint8_t> bytes) {
  (Load<T>(bytes), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Every record type the game stores, one a line.
  // clang-format off
  LoadAs<
      sw::CustomColor,
      sw::Position,
      sw::SpoolsTargetsStorage,
      sw::SpoolsStorageState,
      sw::StoreController::ShopItemsStorage
  >({data, size});
  // clang-format on
  return 0;
}
