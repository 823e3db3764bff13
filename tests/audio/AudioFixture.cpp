// Writing the whole clip set for tests.
#include "audio/AudioFixture.h"

#include "audio/SoundNames.h"

namespace pellix::test {

void AssetFolder::AllClips(float musicSeconds) const {
    int k = 0;
    for (const std::string& name : SoundNames::AllClips()) {
        const bool music = name.starts_with("Music/");
        Clip(SoundNames::ClipPath(name), music ? musicSeconds : 0.2f, 220.0f + 20.0f * float(k++));
    }
}

}  // namespace pellix::test
