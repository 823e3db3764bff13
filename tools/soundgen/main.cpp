// soundgen: makes every sound clip the game plays into the asset folder.
//
//   soundgen --out DIR --part effects|voices
//   soundgen --out DIR --part music --score FILE --soundfont FILE [--clip NAME]
//
// Each part is one build step, so the build runs them side by side. The clip names come from
// src/audio/SoundNames.h, the same list the game loads from.
#include <cstdio>
#include <cstring>
#include <string>

#include "Effects.h"
#include "MusicRender.h"
#include "OggWriter.h"
#include "Voices.h"
#include "audio/SoundNames.h"

namespace {

bool WriteClip(const std::string& out, const std::string& name, const std::vector<float>& s,
               int channels, double quality) {
    return soundgen::WriteOgg(out + "/" + pellix::SoundNames::ClipPath(name), s, channels, quality);
}

int Usage() {
    std::fprintf(
        stderr,
        "usage: soundgen --out DIR --part effects|voices\n"
        "       soundgen --out DIR --part music --score FILE --soundfont FILE [--clip NAME]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, part, score, soundfont, clip;
    for (int i = 1; i < argc; ++i) {
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        bool ok = true;
        if (!std::strcmp(argv[i], "--out"))
            ok = value(out);
        else if (!std::strcmp(argv[i], "--part"))
            ok = value(part);
        else if (!std::strcmp(argv[i], "--score"))
            ok = value(score);
        else if (!std::strcmp(argv[i], "--soundfont"))
            ok = value(soundfont);
        else if (!std::strcmp(argv[i], "--clip"))
            ok = value(clip);
        else
            ok = false;
        if (!ok) return Usage();
    }
    if (out.empty()) return Usage();

    bool ok = true;
    if (part == "effects") {
        for (const auto& [name, samples] : soundgen::MakeEffects())
            ok = WriteClip(out, name, samples, 1, 0.6) && ok;
    } else if (part == "voices") {
        for (const auto& [name, samples] : soundgen::MakeVoices())
            ok = WriteClip(out, name, samples, 1, 0.5) && ok;
    } else if (part == "music") {
        if (score.empty() || soundfont.empty()) return Usage();
        std::vector<soundgen::RenderedClip> clips;
        if (!soundgen::RenderScore(score, soundfont, clip, clips)) return 1;
        for (const auto& c : clips) ok = WriteClip(out, c.name, c.stereo, 2, 0.9) && ok;
    } else {
        return Usage();
    }
    return ok ? 0 : 1;
}
