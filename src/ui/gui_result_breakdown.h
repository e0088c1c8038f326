#pragma once
// Under the result's progress bar: the three measures the progress was made of, each a short bar
// with its percentage and its weight, and the bonus that lifted it. It shows the breakdown the
// level measured its progress from, so the rows and the big percentage cannot disagree.
#include "model/progress_breakdown.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <string>

namespace sw {

class GUIResultBreakdown : public Component {
 public:
  /// One measure's row.
  struct Row {
    Ref<RectTransform> _fill;
    Ref<Text> _percent;
    Ref<Text> _weight;
    /// Written over the bar when the measure asks nothing or counts for nothing.
    Ref<Text> _note;
    /// The note when the level asks nothing of this measure ("no decorations here").
    std::string _askedNothingNote;
  };

  // Authored in the layout.
  Ref<GameObject> _root;
  Row _form;
  Row _color;
  Row _decor;
  Ref<GameObject> _bonusRow;
  Ref<Text> _bonusLabel;
  float _barWidth = 400;

  /// Fills the rows from `breakdown`; without one (a result from elsewhere) the rows are hidden.
  void Show(const ProgressBreakdown* breakdown);

  bool IsShown() const;
  /// "×5", "×0.5": a weight as the player reads it.
  static std::string WeightText(float weight);
  /// "+10%": the bonus rounded to whole percent (it is a constant, not a measure).
  static std::string BonusText(float bonus);
  /// What the note over a row's bar says, empty when the bar speaks for itself.
  static std::string NoteText(const ProgressBreakdown::Measure& m, const std::string& askedNothingNote);

 protected:
  void OnEnable() override;

 private:
  void ShowRow(Row& row, const ProgressBreakdown::Measure& m);
};

}  // namespace sw
