#pragma once
#include "model/spool_target_info.h"
#include "platform/core/scene_singleton.h"

#include <optional>
#include <string>
#include <string_view>

namespace sw {

class Coil;

/// The target of every level, read once from the packaged targets file.
class SpoolsTargetsController : public SceneSingleton<SpoolsTargetsController> {
 public:
  static constexpr const char* STORAGE_FILE_NAME = "targets_storage";

  /// "spool_<template index>".
  static std::string TargetId(int levelIndex);

  /// Only the authoring tools may write the packaged resources: in the game a missing file is an
  /// error that leaves every lookup empty, never a file written into the game's resources.
  bool _writeMissingStorage = false;

  /// The record of the level template with that index, or none. The first record with the id wins.
  std::optional<SpoolTargetInfo> Load(int levelIndex) const;
  std::optional<SpoolTargetInfo> Load(std::string_view id) const;
  /// The record itself, or null; for readers that run often.
  const SpoolTargetInfo* Find(std::string_view id) const;

  /// Authoring: records the coil's rings (all, in element order: measured height and colour) and
  /// its active decorations under the id, then writes and re-reads the file. An existing id is
  /// replaced in place when rewrite is set, and left alone (with an error) when it is not.
  /// False when nothing was saved.
  bool Save(Coil& coil, const std::string& id, const std::string& materialId, bool rewrite);

  const SpoolsTargetsStorage& Storage() const { return _storage; }

 protected:
  void OnEnable() override;

 private:
  void LoadStorage();
  SpoolsTargetsStorage _storage;
};

}  // namespace sw
