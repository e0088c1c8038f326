#pragma once
// The game's sounds, made in code at start-up: plucked, struck and brushed tones shaped by
// envelopes, so every effect is small, clean and in one key.
#include "services/sound_effects.h"

namespace sw::SoundBank {

/// Every effect and the winding hum, at the given sample rate.
SoundEffects::Bank Build(int sampleRate);

}  // namespace sw::SoundBank
