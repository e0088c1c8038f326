#include "ui/gui_result_breakdown.h"

#include "platform/core/math.h"
#include "ui/gui_result_progress.h"

#include <cmath>
#include <cstdio>

namespace sw {

namespace {

constexpr const char* NOT_COUNTED_NOTE = "not counted";

}  // namespace

void GUIResultBreakdown::OnEnable() {
  // A screen shown again starts without the last level's figures.
  if (GameObject* root = _root.Get()) root->SetActive(false);
}

std::string GUIResultBreakdown::WeightText(float weight) {
  char buf[32];
  // Whole weights read as whole numbers; anything else keeps up to two decimals, trailing zeros off.
  if (std::fabs(weight - std::round(weight)) < 1e-4f)
    std::snprintf(buf, sizeof buf, "\xC3\x97%d", static_cast<int>(std::lround(weight)));
  else {
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(weight));
    std::string s(buf);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return "\xC3\x97" + s;
  }
  return buf;
}

std::string GUIResultBreakdown::BonusText(float bonus) {
  const long percent = std::lround(bonus * 100.0f);
  return (percent < 0 ? "" : "+") + std::to_string(percent) + "%";
}

std::string GUIResultBreakdown::NoteText(const ProgressBreakdown::Measure& m, const std::string& askedNothingNote) {
  // A weight of nothing outranks the rest: whatever the measure, it moves nothing.
  if (!(m.weight > 0)) return NOT_COUNTED_NOTE;
  if (!m.asked) return askedNothingNote;
  return "";
}

void GUIResultBreakdown::ShowRow(Row& row, const ProgressBreakdown::Measure& m) {
  const float value = Mathf::Clamp01(m.value);
  const std::string note = NoteText(m, row._askedNothingNote);
  if (RectTransform* fill = row._fill.Get()) {
    Vector2 size = fill->sizeDelta();
    // A row with a note has its bar emptied so the words sit on a plain track.
    size.x = note.empty() ? value * _barWidth : 0.0f;
    fill->SetSizeDelta(size);
  }
  if (Text* t = row._percent.Get()) t->SetText(GUIResultProgress::PercentText(value));
  if (Text* t = row._weight.Get()) t->SetText(WeightText(m.weight));
  if (Text* t = row._note.Get()) {
    t->SetText(note);
    t->gameObject()->SetActive(!note.empty());
  }
}

void GUIResultBreakdown::Show(const ProgressBreakdown* breakdown) {
  GameObject* root = _root.Get();
  if (root) root->SetActive(breakdown != nullptr);
  if (!breakdown) return;
  ShowRow(_form, breakdown->form);
  ShowRow(_color, breakdown->color);
  ShowRow(_decor, breakdown->decor);
  if (Text* t = _bonusLabel.Get()) t->SetText(BonusText(breakdown->bonus));
  // No bonus, no line saying so.
  if (GameObject* row = _bonusRow.Get()) row->SetActive(std::lround(breakdown->bonus * 100.0f) != 0);
}

bool GUIResultBreakdown::IsShown() const {
  GameObject* root = _root.Get();
  return root && root->activeInHierarchy();
}

}  // namespace sw
