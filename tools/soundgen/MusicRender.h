#pragma once
// Renders a score file with FluidSynth into loop-ready stereo clips.
#include <string>
#include <vector>

namespace soundgen {

struct RenderedClip {
    std::string name;           // the clip name the score gives
    std::vector<float> stereo;  // interleaved left/right at 48 kHz
};

// Reads the score and renders its clips (only `onlyClip` when that is not empty), in order.
// False with a message on stderr when the score or the soundfont cannot be used.
bool RenderScore(const std::string& scorePath, const std::string& soundfontPath,
                 const std::string& onlyClip, std::vector<RenderedClip>& clips);

}  // namespace soundgen
