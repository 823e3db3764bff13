// Stored texts the game reads back: score records, shuffle bags (through the scrambler),
// crypto ints and the statistics master string, on arbitrary content.
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "persistence/Crypto.h"
#include "persistence/KaRemember.h"
#include "persistence/Score.h"
#include "persistence/Stats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pellix;
    static bool once = [] {
        Log::SetEcho(false);
        return true;
    }();
    (void)once;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Log::ClearRecord();

    Score score;
    score.Parse(text);

    // The text stands for each stored form in turn; the store keeps it in memory only.
    KaRemember::Reset();
    Preferences::DeleteAll();
    const size_t cut = text.find('\n');
    const std::string head = text.substr(0, cut);
    const std::string rest = cut == std::string::npos ? "" : text.substr(cut + 1);
    KaRemember::CryptoString("PseudoF", head);
    KaRemember::CryptoString("PseudoFItems", rest);
    KaRemember::String("PseudoFList", Crypto::Scramble(rest) + text);
    PseudoList<int> bag = KaRemember::PseudoListInt("F");
    for (int i = 0; i < 3; ++i) bag.GetNext();

    KaRemember::String("N", text);
    KaRemember::CryptoInt("N");
    KaRemember::String(Stats::INDEX_MASTER, text);
    Stats::Load();
    return 0;
}
