#pragma once
// The card voices: wordless lines from our own formant synthesiser, one character per rank.
#include <string>
#include <utility>
#include <vector>

#include "Dsp.h"

namespace soundgen {

// Every voice line as (clip name, mono samples at 48 kHz).
std::vector<std::pair<std::string, Samples>> MakeVoices();

}  // namespace soundgen
