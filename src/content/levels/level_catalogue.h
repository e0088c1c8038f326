#pragma once
// The level templates as authored data: the build turns the level sources (assets/levels) into
// this record and the targets file, and the game reads both back as packaged resources.
#include "model/level_progress_settings.h"
#include "platform/storage/record_fields.h"

#include <optional>
#include <string>
#include <vector>

namespace sw {

struct LevelTemplateInfo {
  /// The template's identity: it names the level's target record.
  int _index = 0;
  std::string _name;
  /// The thread skin the target was authored with.
  std::string _materialId;
  /// Where the chest key hangs: along the coil, and above its axis.
  float _keyX = 0;
  float _keyHeight = 0;
  LevelProgressSettings _progressSettings;
  /// The progress at which each star is earned.
  std::vector<float> _starFactors;

  bool operator==(const LevelTemplateInfo&) const = default;
  SW_RECORD_FIELDS(_index, _name, _materialId, _keyX, _keyHeight, _progressSettings, _starFactors)
};

struct LevelCatalogue {
  static constexpr const char* RECORD_TYPE = "LevelCatalogue";
  static constexpr const char* RESOURCE_NAME = "level_catalogue";
  /// In play order.
  std::vector<LevelTemplateInfo> _levels;

  SW_RECORD_FIELDS(_levels)

  /// The packaged catalogue; none (with an error line) when it is missing or damaged, which the
  /// build rules out.
  static std::optional<LevelCatalogue> LoadPackaged();
};

}  // namespace sw
