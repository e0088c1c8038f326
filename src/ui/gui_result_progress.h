#pragma once
// The result screen's progress display: a bar that grows to the level's progress over a few
// seconds, its percentage, and stars that light as the bar passes them.
#include "model/result_stars_settings.h"
#include "platform/core/object.h"
#include "platform/core/task.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <vector>

namespace sw {

class GUIResultProgress : public Component {
 public:
  // Authored in the layout.
  Ref<RectTransform> _sliderRectTransform;
  float _minRectSize = 0;
  float _maxRectSize = 100;
  std::vector<ProgressStarInfo> _starInfos;
  float _showDuration = 1.5f;
  Ref<Text> _progressLabel;

  /// Counts up from 0 to `targetFactor` over _showDuration.
  void Activate(float targetFactor);
  /// "{f×100 truncated}%".
  static std::string PercentText(float factor);
  void CheckStars(float currentFactor);

  int LitStars() const;
  bool IsAnimating() const { return _counting; }
  float BarWidth() const;

 protected:
  void OnEnable() override;

 private:
  Task ShowTask(float targetFactor);
  void SetWidth(float width);
  TaskHandle _task;
  bool _counting = false;
};

}  // namespace sw
