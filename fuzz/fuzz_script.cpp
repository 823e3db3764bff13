// Scripts are outside input: any text must parse or be refused with a message, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/ScriptPlayer.h"
#include "engine/RawInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pellix::ScriptPlayer player;
    std::string error;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (player.Parse(text, "fuzz", error)) {
        // Play the first few frames through raw input too.
        for (int frame = 0; frame <= 4; ++frame) {
            pellix::RawInput::Get().BeginFrame();
            player.ApplyInput(frame);
        }
        pellix::RawInput::Get().Reset();
    }
    return 0;
}
