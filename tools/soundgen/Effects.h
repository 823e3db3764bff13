#pragma once
// The game's sound effects, synthesised: one family of soft mallet and breath sounds.
#include <string>
#include <utility>
#include <vector>

#include "Dsp.h"

namespace soundgen {

// Every effect as (clip name, mono samples at 48 kHz), levelled to one loudness.
std::vector<std::pair<std::string, Samples>> MakeEffects();

}  // namespace soundgen
