// The mixer a real sound device pulls from: what it writes for each voice, how voices end, and the
// null device headless runs use.
#include "platform/services/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace sw;

namespace {

// Sample i is i * scale, so an output value tells which clip position it came from. The default
// rate of 100 equals that of the mixers made with 100, where pitch 1 moves one sample per frame.
std::shared_ptr<const AudioClip> Ramp(int n, int rate = 100, float scale = 0.01f) {
  auto c = std::make_shared<AudioClip>();
  c->name = "ramp";
  c->sampleRate = rate;
  for (int i = 0; i < n; ++i) c->samples.push_back(scale * i);
  return c;
}

std::vector<float> Mix(AudioMixer& m, int frames) {
  // The buffer starts at 99 so that a frame the mixer fails to write, silence included, stands
  // out.
  std::vector<float> out(static_cast<std::size_t>(frames), 99.0f);
  m.Mix(out.data(), frames);
  return out;
}

}  // namespace

TEST(AudioMixer, VoicesPlayTheirClipAtTheirVolumeAndPitch) {
  struct Case {
    const char* what;
    float volume, pitch;
    bool loop;
    bool playingAfter;
    std::vector<float> expected;  // first 6 samples of a 4-sample ramp 0, .01, .02, .03 at the output rate
  };
  // Pitch is the step through the clip per output frame. At 2 the positions are 0, 2 and then 4,
  // past the end. At 0.5, six frames reach position 3, still on the last sample, so that voice
  // goes on playing.
  const std::vector<Case> cases = {
      {"as made", 1.0f, 1.0f, false, false, {0, 0.01f, 0.02f, 0.03f, 0, 0}},
      {"half volume", 0.5f, 1.0f, false, false, {0, 0.005f, 0.01f, 0.015f, 0, 0}},
      {"an octave up skips every other sample", 1.0f, 2.0f, false, false, {0, 0.02f, 0, 0, 0, 0}},
      {"an octave down lands between samples and lasts twice as long", 1.0f, 0.5f, false, true,
       {0, 0.005f, 0.01f, 0.015f, 0.02f, 0.025f}},
      {"a loop starts over", 1.0f, 1.0f, true, true, {0, 0.01f, 0.02f, 0.03f, 0, 0.01f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioMixer m(100);
    VoiceId v = m.Play(Ramp(4), c.volume, c.pitch, c.loop);
    ASSERT_NE(v, NO_VOICE);
    std::vector<float> out = Mix(m, 6);
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(out[i], c.expected[i], 1e-6f) << i;
    EXPECT_EQ(m.IsPlaying(v), c.playingAfter) << "a one-shot voice ends with its clip; a loop goes on";
  }
}

TEST(AudioMixer, VoicesAddUpAndLoudSumsBendInsteadOfClipping) {
  AudioMixer m(100);
  auto dc = std::make_shared<AudioClip>();
  dc->sampleRate = 100;
  dc->samples.assign(10, 0.2f);
  m.Play(dc, 1.0f, 1.0f, false);
  m.Play(dc, 1.0f, 1.0f, false);
  EXPECT_NEAR(Mix(m, 1)[0], 0.4f, 1e-6f) << "quiet sums pass untouched";
  // With the two already running, ten voices sum to 2.0. Ten samples per clip keep the first two
  // alive after the frame mixed above.
  for (int i = 0; i < 8; ++i) m.Play(dc, 1.0f, 1.0f, false);
  const float loud = Mix(m, 1)[0];
  EXPECT_GT(loud, 0.9f);
  EXPECT_LT(loud, 1.0f) << "ten voices at 0.2 stay inside [-1, 1]";
}

TEST(AudioMixer, StopSetVoiceAndBadValuesAreSafe) {
  AudioMixer m(100);
  VoiceId v = m.Play(Ramp(4), 1.0f, 1.0f, true);
  m.SetVoice(v, 0.0f, 1.0f);
  // Frame 1 is checked because the ramp is 0 at frame 0 anyway; at full volume this frame would be
  // 0.01.
  EXPECT_NEAR(Mix(m, 4)[1], 0.0f, 1e-9f) << "volume 0 is silent";
  m.Stop(v);
  EXPECT_FALSE(m.IsPlaying(v));
  m.Stop(v);  // a second stop of an ended voice does nothing
  // Changing an ended voice must not bring it back, as the count below shows.
  m.SetVoice(v, 1.0f, 1.0f);
  EXPECT_EQ(m.VoiceCount(), 0u);

  EXPECT_EQ(m.Play(nullptr, 1, 1, false), NO_VOICE);
  EXPECT_EQ(m.Play(std::make_shared<AudioClip>(), 1, 1, false), NO_VOICE) << "an empty clip plays nothing";
  const float nan = std::numeric_limits<float>::quiet_NaN();
  VoiceId odd = m.Play(Ramp(4), nan, nan, false);
  // Eight frames outlast the four-sample clip at pitch 1, so the voice must have ended by the
  // check that follows.
  for (float s : Mix(m, 8)) EXPECT_TRUE(std::isfinite(s));
  EXPECT_FALSE(m.IsPlaying(odd)) << "a NaN pitch plays at 1 and ends";
}

TEST(AudioMixer, AClipAtAnotherRateIsResampledToTheOutput) {
  // The output runs at twice the clip's rate, so each frame moves half a sample: frame 1 reads
  // position 0.5, between 0 and 0.01, and frame 6 reads position 3.
  AudioMixer m(200);
  m.Play(Ramp(4, 100), 1.0f, 1.0f, false);
  std::vector<float> out = Mix(m, 8);
  EXPECT_NEAR(out[1], 0.005f, 1e-6f);
  EXPECT_NEAR(out[6], 0.03f, 1e-6f);
  EXPECT_EQ(m.VoiceCount(), 0u) << "the clip lasts as long in seconds: 8 output samples";
}

TEST(NullAudioDevice, RemembersWhatStartedAndKeepsOnlyLoops) {
  NullAudioDevice d;
  VoiceId once = d.Play(Ramp(4), 0.7f, 1.2f, false);
  VoiceId loop = d.Play(Ramp(4), 0.3f, 0.9f, true);
  ASSERT_EQ(d.StartedVoices().size(), 2u);
  EXPECT_EQ(d.StartedVoices()[0].clip, "ramp");
  EXPECT_FLOAT_EQ(d.StartedVoices()[0].pitch, 1.2f);
  // Nothing pulls samples from this device, so a one-shot counts as ended at once, though its
  // start stays on record.
  EXPECT_FALSE(d.IsPlaying(once));
  EXPECT_TRUE(d.IsPlaying(loop));
  d.SetVoice(loop, 0.5f, 1.4f);
  ASSERT_NE(d.Voice(loop), nullptr);
  EXPECT_FLOAT_EQ(d.Voice(loop)->volume, 0.5f);
  EXPECT_FLOAT_EQ(d.Voice(loop)->pitch, 1.4f);
  d.Stop(loop);
  EXPECT_FALSE(d.IsPlaying(loop));
  EXPECT_EQ(d.Play(nullptr, 1, 1, true), NO_VOICE);
  // The refused Play left no entry, and stopping the loop did not remove its own.
  EXPECT_EQ(d.StartedVoices().size(), 2u);
}
