// Text layout: relaying out a 40-character text (plain, with colour tags, and Arabic), and the
// per-frame cost of texts that did not change.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "content/FontTables.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "text/LetterSpacer.h"

namespace pellix {
namespace {

constexpr int kCharacters = 40;
// Two texts of forty characters each, so every iteration really lays out anew.
const std::string kTextA = "Merge the threes and sixes to score big!";
const std::string kTextB = "Every doubling triples the points it has";
// Without the tags this is 34 characters. Its partner differs in the digits alone, so both carry
// the same tags and the same number of characters.
const std::string kTaggedA =
    "Score [color=TEXT_SCORE]1,234[/color] in [color=0xFF6F8C]42[/color] moves, well done";
const std::string kTaggedB =
    "Score [color=TEXT_SCORE]5,678[/color] in [color=0xFF6F8C]99[/color] moves, well done";
// Arabic: about forty letters in two sentences.
const std::string kArabicA =
    "\xD8\xA7\xD8\xAF\xD9\x85\xD8\xAC \xD8\xA7\xD9\x84\xD8\xA8\xD8\xB7\xD8\xA7\xD9\x82\xD8\xA7"
    "\xD8\xAA \xD9\x84\xD8\xAA\xD8\xAD\xD8\xB5\xD9\x84 \xD8\xB9\xD9\x84\xD9\x89 \xD9\x86\xD9\x82"
    "\xD8\xA7\xD8\xB7 \xD8\xA3\xD9\x83\xD8\xAB\xD8\xB1 \xD9\x88\xD8\xA3\xD9\x83\xD8\xAB\xD8\xB1";
// Written as UTF-8 bytes, two to a letter, with plain spaces; the adjacent literals join into one
// string. When editing, keep a hex digit from directly following an escape, since the escape would
// swallow it.
const std::string kArabicB =
    "\xD9\x83\xD9\x84 \xD9\x85\xD8\xB6\xD8\xA7\xD8\xB9\xD9\x81\xD8\xA9 \xD8\xAA\xD8\xB6\xD8\xA7"
    "\xD8\xB9\xD9\x81 \xD8\xA7\xD9\x84\xD9\x86\xD9\x82\xD8\xA7\xD8\xB7 \xD8\xAB\xD9\x84\xD8\xA7"
    "\xD8\xAB \xD9\x85\xD8\xB1\xD8\xA7\xD8\xAA \xD9\x81\xD9\x8A \xD8\xA7\xD9\x84\xD9\x84\xD8\xB9";

// Has to run before `MakeText`, because the engine is reset here. The benchmarks reset it again
// when they finish and never delete their texts themselves.
void SetUpScene() {
    Log::SetEcho(false);
    Engine::Reset();
    Resources::SetAssetRoot(PELLIX_BENCH_ASSET_DIR);
    Time::fixedStep = 1.0f / 60.0f;
}

// Sets font, language, size and wrapping before `SetText`, so the text is given to a component
// that already has its final settings. The object is created in the scene; the caller gets a plain
// pointer to its text component.
LetterSpacer* MakeText(Language language, const std::string& text) {
    GameObject* go = GameObject::Create("Text");
    auto* t = go->AddComponent<LetterSpacer>();
    t->font = FontTables::FontForLanguage(language);
    t->language = language;
    t->characterSize = 5;
    t->letterSpacing = 4;
    // Eight characters of headroom over the nominal forty, so the limit is 48.
    t->maxCharacters = kCharacters + 8;
    t->maxWidth = 600;
    t->wrap = true;
    t->SetText(text);
    return t;
}

// Shared body of the three relayout benchmarks. It switches one text component between `a` and
// `b`, which must differ, or an iteration would find nothing to lay out. The allocation scope
// opens after both texts have been set once, so building the component is not counted.
void Relayout(benchmark::State& state, Language language, const std::string& a,
              const std::string& b) {
    SetUpScene();
    LetterSpacer* t = MakeText(language, a);
    t->SetText(b);  // both texts' glyphs are in the cache from here on
    bool flip = false;
    const bench::AllocationScope allocations;
    for (auto _ : state) {
        flip = !flip;
        // Writes the field and then runs the change check, instead of calling `SetText`. The
        // component holds `b` when the loop starts and `flip` turns true first, so the very first
        // iteration already brings a change.
        t->text = flip ? a : b;
        t->CheckForChanges();
        benchmark::DoNotOptimize(t->width);
    }
    // The division by iterations is done here, so the counter needs no averaging flag: 2000
    // allocations in 1000 iterations show as 2.
    state.counters["allocs/layout"] =
        benchmark::Counter(double(allocations.count()) / double(state.iterations()));
    Engine::Reset();
}

void BM_TextRelayout40(benchmark::State& state) {
    Relayout(state, Language::English, kTextA, kTextB);
}
BENCHMARK(BM_TextRelayout40);

void BM_TextRelayout40Tagged(benchmark::State& state) {
    Relayout(state, Language::English, kTaggedA, kTaggedB);
}
BENCHMARK(BM_TextRelayout40Tagged);

void BM_TextRelayout40Arabic(benchmark::State& state) {
    Relayout(state, Language::Arabic, kArabicA, kArabicB);
}
BENCHMARK(BM_TextRelayout40Arabic);

// A frame with N settled texts on screen: the end-of-frame check of each one, nothing more.
void BM_UnchangedTextsFrame(benchmark::State& state) {
    SetUpScene();
    const int n = int(state.range(0));
    std::vector<LetterSpacer*> texts;
    for (int i = 0; i < n; ++i) texts.push_back(MakeText(Language::English, kTextA));
    // Settles the new texts before the count is taken. Each frame lasts exactly one fixed step.
    for (int i = 0; i < 3; ++i) Engine::RunFrame(Time::fixedStep);
    // Layouts done so far, subtracted below so that the counter shows only those made while
    // measuring: 0 if no text was laid out again, 50 if each of fifty was laid out once more.
    int layouts = 0;
    for (LetterSpacer* t : texts) layouts += t->layoutCount();
    bench::MeasureSteadyFrames(state, [] { Engine::RunFrame(Time::fixedStep); });
    int after = 0;
    for (LetterSpacer* t : texts) after += t->layoutCount();
    state.counters["layouts"] = benchmark::Counter(double(after - layouts));
    Engine::Reset();
}
// With 0 texts the run gives the cost of the engine's bare frame; what the run with 50 takes
// beyond that is due to the texts.
BENCHMARK(BM_UnchangedTextsFrame)->Arg(0)->Arg(50);

// The texts' own share of that frame: the change check of 50 settled texts.
void BM_UnchangedTextsCheck(benchmark::State& state) {
    SetUpScene();
    std::vector<LetterSpacer*> texts;
    for (int i = 0; i < 50; ++i) texts.push_back(MakeText(Language::English, kTextA));
    for (int i = 0; i < 3; ++i) Engine::RunFrame(Time::fixedStep);
    // Runs the checks without `Engine::RunFrame`, so nothing else in a frame is timed.
    bench::MeasureSteadyFrames(state, [&] {
        for (LetterSpacer* t : texts) t->CheckForChanges();
    });
    // No earlier count is subtracted here, so the total includes the layouts made while setting
    // up.
    int layouts = 0;
    for (LetterSpacer* t : texts) layouts += t->layoutCount();
    state.counters["layouts"] = benchmark::Counter(double(layouts));
    Engine::Reset();
}
BENCHMARK(BM_UnchangedTextsCheck);

}  // namespace
}  // namespace pellix
