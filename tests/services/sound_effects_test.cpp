// The sound effects over a null device: what plays, what the switch silences, and the hum that
// follows the coil's speed.
#include "services/sound_effects.h"
#include "content/audio/sound_bank.h"
#include "platform/services/services.h"
#include "support/saves_fixture.h"

#include <gtest/gtest.h>

using namespace sw;

namespace {

// Records what would be played instead of sounding it. The tests look at two things: the voices
// the device started and the counts SoundEffects keeps for each effect.
class SoundEffectsTest : public test::SavesTest {
 protected:
  // The order matters: the saves hold the sound switch, and the bank is built at the device's
  // sample rate, so the device has to exist first.
  void SetUp() override {
    SavesTest::SetUp();
    auto d = std::make_unique<NullAudioDevice>();
    // Taken before the move, which hands ownership to Services.
    device = d.get();
    Services::SetAudio(std::move(d));
    SoundEffects::SetBank(SoundBank::Build(device->SampleRate()));
  }
  void TearDown() override {
    SoundEffects::Reset();
    Services::Reset();
    SavesTest::TearDown();
  }
  // The counts are indexed by the effect's enum value.
  int Played(SoundEffect e) const { return SoundEffects::PlayedCounts()[static_cast<std::size_t>(e)]; }
  NullAudioDevice* device = nullptr;
};

}  // namespace

TEST_F(SoundEffectsTest, EffectsPlayWhileTheSwitchIsOnAndNeverWhileItIsOff) {
  SoundEffects::Play(SoundEffect::ButtonTap);
  SoundEffects::Play(SoundEffect::StarPing, 1.5f);
  ASSERT_EQ(device->StartedVoices().size(), 2u);
  EXPECT_EQ(device->StartedVoices()[0].clip, "buttonTap");
  EXPECT_FALSE(device->StartedVoices()[0].loop);
  EXPECT_FLOAT_EQ(device->StartedVoices()[1].pitch, 1.5f);

  Saves::IsSounds().SetValue(0);
  // Goes through every effect, so one that skipped the switch would raise the voice count above 2.
  for (std::size_t i = 0; i < SoundEffects::EFFECT_COUNT; ++i) SoundEffects::Play(static_cast<SoundEffect>(i));
  SoundEffects::SetWindingSpeed(1.0f);
  EXPECT_EQ(device->StartedVoices().size(), 2u) << "silent: not one voice started, not even the hum";
  EXPECT_EQ(Played(SoundEffect::ButtonTap), 1);
  EXPECT_EQ(Played(SoundEffect::Coins), 0);

  Saves::IsSounds().SetValue(5);  // any value above 0 is on
  SoundEffects::Play(SoundEffect::Coins);
  EXPECT_EQ(Played(SoundEffect::Coins), 1);
}

TEST_F(SoundEffectsTest, TheHumFollowsTheSpeedAndStopsWithTheCoilOrTheSwitch) {
  SoundEffects::SetWindingSpeed(0.0f);
  EXPECT_TRUE(device->StartedVoices().empty()) << "a coil at rest makes no sound";

  SoundEffects::SetWindingSpeed(0.25f);
  ASSERT_EQ(device->StartedVoices().size(), 1u);
  EXPECT_TRUE(device->StartedVoices()[0].loop);
  // Kept as numbers because the next call changes the same hum.
  const float slowVolume = SoundEffects::HumVolume(), slowPitch = SoundEffects::HumPitch();
  SoundEffects::SetWindingSpeed(1.0f);
  EXPECT_EQ(device->StartedVoices().size(), 1u) << "one hum, changed in place";
  EXPECT_GT(SoundEffects::HumVolume(), slowVolume);
  EXPECT_GT(SoundEffects::HumPitch(), slowPitch);
  const float topPitch = SoundEffects::HumPitch();
  // Speeds are capped at 1, so 7 gives the pitch that 1 gave.
  SoundEffects::SetWindingSpeed(7.0f);
  EXPECT_FLOAT_EQ(SoundEffects::HumPitch(), topPitch) << "beyond top speed reads as top speed";

  SoundEffects::SetWindingSpeed(0.0f);
  EXPECT_FLOAT_EQ(SoundEffects::HumVolume(), 0.0f);
  // The stop ended the first voice, so this is the second one started: 1 + 1 = 2.
  SoundEffects::SetWindingSpeed(0.5f);
  EXPECT_EQ(device->StartedVoices().size(), 2u) << "spinning up again starts a new hum";

  Saves::IsSounds().SetValue(0);
  // The speed is the same as before. The call is repeated so that the hum takes notice of the
  // switch.
  SoundEffects::SetWindingSpeed(0.5f);
  EXPECT_FLOAT_EQ(SoundEffects::HumVolume(), 0.0f) << "the switch silences a hum already going";
}

TEST_F(SoundEffectsTest, PaintStrokesCloserThanTheGapBlurIntoOne) {
  SoundEffects::Play(SoundEffect::PaintStroke);
  SoundEffects::Play(SoundEffect::PaintStroke);  // the same frame: one stroke heard
  EXPECT_EQ(Played(SoundEffect::PaintStroke), 1);
  // Turns the gap from seconds into frames at 60 a second. The cast rounds down, so one frame is
  // added to get past the gap: 2.4 frames would become 2, then 3.
  Step(static_cast<int>(SoundEffects::MIN_STROKE_GAP * 60) + 1);
  SoundEffects::Play(SoundEffect::PaintStroke);
  EXPECT_EQ(Played(SoundEffect::PaintStroke), 2);
}

TEST_F(SoundEffectsTest, WithoutABankNothingSounds) {
  // Undoes the bank set in SetUp but leaves the device in place, so the silence comes from the
  // missing bank alone.
  SoundEffects::Reset();
  SoundEffects::Play(SoundEffect::ButtonTap);
  SoundEffects::SetWindingSpeed(1.0f);
  EXPECT_TRUE(device->StartedVoices().empty());
  EXPECT_FALSE(SoundEffects::HasBank());
}
