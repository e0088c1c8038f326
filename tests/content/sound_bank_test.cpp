// The sounds made in code: each is there, short, at its level, and starts and ends without a
// click; the hum loops without a seam.
#include "content/audio/sound_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace sw;

// Builds the bank once and finds each clip by its effect's enum value, so the order of the limits
// table does not matter.
TEST(SoundBank, EveryEffectIsShortCleanAndClickFree) {
  const int rate = 48000;
  SoundEffects::Bank bank = SoundBank::Build(rate);
  struct Limit {
    SoundEffect effect;
    float maxSeconds;
  };
  const Limit limits[] = {{SoundEffect::ButtonTap, 0.12f},     {SoundEffect::PaintStroke, 0.25f},
                          {SoundEffect::DecorationSnap, 0.3f}, {SoundEffect::StarPing, 0.8f},
                          {SoundEffect::Coins, 0.5f},          {SoundEffect::ChestOpen, 1.2f}};
  // This compares counts only: a new effect without a row stops the build, but a row listed twice
  // in place of another would pass.
  static_assert(std::size(limits) == SoundEffects::EFFECT_COUNT, "a limit for every effect");
  for (const Limit& l : limits) {
    const std::string name(SoundEffectName(l.effect));
    SCOPED_TRACE(name);
    const auto& clip = bank.effects[static_cast<std::size_t>(l.effect)];
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, name);
    EXPECT_EQ(clip->sampleRate, rate);
    EXPECT_GT(clip->Seconds(), 0.03f);
    EXPECT_LE(clip->Seconds(), l.maxSeconds);
    float peak = 0;
    for (float s : clip->samples) {
      // NaN compares false with everything, so std::max could drop it from the peak; each sample
      // is checked first.
      ASSERT_TRUE(std::isfinite(s));
      peak = std::max(peak, std::abs(s));
    }
    EXPECT_GT(peak, 0.3f) << "heard";
    EXPECT_LE(peak, 0.7f) << "room for a few at once";
    EXPECT_LT(std::abs(clip->samples.front()), 0.02f) << "no click as it starts";
    EXPECT_LT(std::abs(clip->samples.back()), 0.001f) << "no click as it ends";
  }
}

TEST(SoundBank, TheHumLoopsWithoutASeamAndTheBankIsTheSameEveryRun) {
  SoundEffects::Bank bank = SoundBank::Build(48000);
  ASSERT_NE(bank.windingHum, nullptr);
  const std::vector<float>& s = bank.windingHum->samples;
  // front() and back() below need a filled clip, and the largest step means little over a handful
  // of samples.
  ASSERT_GT(s.size(), 1000u);
  float maxStep = 0;
  for (std::size_t i = 1; i < s.size(); ++i) maxStep = std::max(maxStep, std::abs(s[i] - s[i - 1]));
  EXPECT_LE(std::abs(s.front() - s.back()), maxStep * 1.01f) << "the wrap is no bigger a step than any other";

  // Samples are compared exactly, so any unseeded noise in the build would show here.
  SoundEffects::Bank again = SoundBank::Build(48000);
  for (std::size_t i = 0; i < SoundEffects::EFFECT_COUNT; ++i)
    EXPECT_EQ(bank.effects[i]->samples, again.effects[i]->samples) << SoundEffectName(static_cast<SoundEffect>(i));

  // The length is fixed in seconds, not samples: 0.1 s would be 4800 samples at 48000 and 2205 at
  // 22050.
  SoundEffects::Bank low = SoundBank::Build(22050);
  EXPECT_NEAR(low.effects[0]->Seconds(), bank.effects[0]->Seconds(), 0.001f) << "made for the device's rate";
}
