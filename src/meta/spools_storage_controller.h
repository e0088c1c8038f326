#pragma once
// The collection of finished spools. It lives in the general scene: a level's finish stores into
// it while the game scene is loaded, and the rooms rebuild spools from it once that scene is gone.
#include "model/spool_save_info.h"
#include "platform/core/object.h"
#include "platform/core/scene_singleton.h"

#include <set>
#include <string>
#include <string_view>

namespace sw {

class Coil;
class GallerySpool;

class SpoolsStorageController : public SceneSingleton<SpoolsStorageController> {
 public:
  static constexpr std::string_view SAVE_NAME = "storage_save_name";
  /// A ring stored less than this above its start height was never wound: it is not shown.
  static constexpr float UNWOUND_EPSILON = 0.01f;

  /// Authored: a display spool with the game coil's rings in the game coil's order and a root.
  Prefab _spoolTemplate;

  /// The record name a level's spool is stored under: "spool_<levelIndex>".
  static std::string SpoolName(int levelIndex);

  /// The collection in memory (loaded when the controller first became active).
  const SpoolsStorageState& CurrentState();
  /// Records the coil as it stands, with the level's result it holds, under that name, replacing the record of the same
  /// name where it stands or appending a new one, and writes the whole collection. A write that fails keeps the record
  /// in memory with one error line; the next change tries again.
  void SaveSpool(const Coil& coil, const std::string& name);
  /// A new display spool, without a parent, wearing the record's heights, colours, thread skin and
  /// decorations. Rings never wound are hidden; rings the record does not reach keep the
  /// template's state and entries beyond the rings are ignored. An unknown thread skin shows the
  /// catalogue's first one and an unknown decoration is left out, each logged once per run.
  GallerySpool* CreateCoilByInfo(const SpoolSaveInfo& spoolInfo);

  /// The record the coil would be stored as (what SaveSpool writes).
  static SpoolSaveInfo BuildRecord(const Coil& coil, const std::string& name);

 protected:
  void OnEnable() override;

 private:
  void EnsureLoaded();
  void Write();
  /// True the first time an id is reported this run.
  bool FirstReport(std::string_view kind, const std::string& id);

  SpoolsStorageState _currentState;
  bool _isLoaded = false;
  std::set<std::string> _reported;
};

}  // namespace sw
