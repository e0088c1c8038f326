#pragma once
#include "coil/idecoration.h"
#include "platform/core/scene_singleton.h"
#include "stages/general_decoration_info.h"

#include <string_view>
#include <vector>

namespace sw {

class Decoration;

/// The decoration catalogue: every kind a target, the decal palette or a stored spool can name,
/// and the one place decorations are made from. Lives in the general scene, so the game scene and
/// the rooms both reach it.
class DecorationsController : public SceneSingleton<DecorationsController>, public IDecorationCatalog {
 public:
  /// Authored: the kinds, in palette order.
  std::vector<GeneralDecorationInfo> _decorationInfos;

  const std::vector<GeneralDecorationInfo>& DecorationInfos() const { return _decorationInfos; }
  /// The first entry with that id (a later duplicate is never used), or null.
  const GeneralDecorationInfo* GetGeneralInfoById(std::string_view id) const;
  /// A new decoration of that kind in the active scene, without a parent. An id the catalogue
  /// lacks logs an error and makes nothing; a template without a Decoration asserts (and makes
  /// nothing).
  Decoration* CreateDecorationById(std::string_view id) const;

  // The catalogue as the coil and the scoring see it.
  GameObject* CreateDecoration(const std::string& id) override;
  bool HasDecoration(const std::string& id) const override { return GetGeneralInfoById(id) != nullptr; }
};

}  // namespace sw
