// The breakdown a progress is made of: its measures are the measures, its weights and bonus the
// settings', and the progress is its weighted mean plus the bonus, clamped, whatever the settings.
#include "model/progress_breakdown.h"

#include "coil/deform_element.h"
#include "scoring_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace sw;

namespace {

class Breakdown : public test::ProgressTest {};

const Color RED(0.8f, 0.1f, 0.1f, 1);

TEST_F(Breakdown, WeightsTimesMeasuresPlusTheBonusIsTheProgressClampedAsTheProgressIs) {
  struct Case {
    const char* name;
    float formWeight, colorWeight, decorWeight, bonus;
    std::vector<float> rises;  // each ring's target rise; 0 leaves it flat
    std::vector<float> wound;  // how far each ring was raised
    int painted;               // rings, from the first, in their target colour
    bool askDecoration, placeDecoration;
    float form, color, decor;  // the measures this play gives
    bool ringsAsked;
  };
  const Case cases[] = {
      {"default settings, half wound", 5, 1, 1, 0.1f, {0.3f, 0.3f}, {0.3f, 0}, 0, true, false, 0.5f, 0, 0, true},
      {"default settings, all met", 5, 1, 1, 0.1f, {0.3f, 0.3f}, {0.3f, 0.3f}, 2, true, true, 1, 1, 1, true},
      {"no decorations asked", 5, 1, 1, 0.1f, {0.4f, 0.4f}, {0.2f, 0.4f}, 1, false, false, 0.75f, 0.5f, 1, true},
      {"decorations weigh nothing", 5, 1, 0, 0.1f, {0.3f}, {0.3f}, 0, true, false, 1, 0, 0, true},
      {"colour weighs nothing", 2, 0, 1, 0, {0.4f, 0.4f}, {0.2f, 0.2f}, 2, true, true, 0.5f, 1, 1, true},
      {"no ring rises", 5, 1, 1, 0.1f, {0, 0}, {0, 0}, 0, true, false, 1, 1, 0, false},
      {"a bonus that would pass 1", 1, 1, 1, 0.5f, {0.3f}, {0.3f}, 1, true, false, 1, 1, 0, true},
      {"a penalty below 0", 1, 1, 1, -0.5f, {0.3f}, {0}, 0, true, false, 0, 0, 0, true},
      {"no weight at all", 0, 0, 0, 0.25f, {0.3f}, {0.3f}, 1, false, false, 1, 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildCoil(static_cast<int>(c.rises.size()));
    progress->_settings._formResultWeight = c.formWeight;
    progress->_settings._colorResultWeight = c.colorWeight;
    progress->_settings._decorResultWeight = c.decorWeight;
    progress->_settings._additionalResultValue = c.bonus;
    std::vector<DecorationInfo> decorations;
    if (c.askDecoration) decorations.push_back({"bow", Position(0, 0.1f, 0)});
    progress->ApplyTarget(Target(c.rises, std::vector<Color>(c.rises.size(), RED), decorations));
    for (std::size_t i = 0; i < c.wound.size(); ++i)
      if (c.wound[i] > 0) Raise(i, c.wound[i]);
    for (int i = 0; i < c.painted; ++i) rings[static_cast<std::size_t>(i)]->SetColor(RED);
    if (c.placeDecoration) Place("bow", {0, 0.1f, 0});

    const ProgressBreakdown b = progress->Breakdown();
    EXPECT_NEAR(b.form.value, c.form, 1e-4f);
    EXPECT_NEAR(b.color.value, c.color, 1e-4f);
    EXPECT_NEAR(b.decor.value, c.decor, 1e-4f);
    EXPECT_EQ(b.form.weight, c.formWeight);
    EXPECT_EQ(b.color.weight, c.colorWeight);
    EXPECT_EQ(b.decor.weight, c.decorWeight);
    EXPECT_EQ(b.bonus, c.bonus);
    EXPECT_EQ(b.form.asked, c.ringsAsked);
    EXPECT_EQ(b.color.asked, c.ringsAsked);
    EXPECT_EQ(b.decor.asked, c.askDecoration);

    // Worked here from the play's own measures, not from the breakdown's arithmetic.
    const float sum = c.formWeight + c.colorWeight + c.decorWeight;
    const float mean = sum > 0 ? (c.form * c.formWeight + c.color * c.colorWeight + c.decor * c.decorWeight) / sum : 0;
    const float expected = std::clamp(mean + c.bonus, 0.0f, 1.0f);
    EXPECT_NEAR(b.General(), mean, 1e-4f);
    EXPECT_NEAR(b.Progress(), expected, 1e-4f);
    EXPECT_FLOAT_EQ(progress->Progress(), b.Progress()) << "the progress is the breakdown's";
    // The shares are what each measure adds to the mean; with the bonus they make the progress.
    EXPECT_NEAR(b.Share(b.form) + b.Share(b.color) + b.Share(b.decor), mean, 1e-5f);
    DestroyImmediate(coilObj->transform()->parent()->gameObject());
  }
}

}  // namespace
