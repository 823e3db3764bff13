/*
 * Lays a text out as one object per character and lays it out again when its settings change.
 * UpdateText decodes the text, takes the inline tags and then the colour tags out of it, brings
 * right-to-left text into display order, and then measures the lines, fills the character slots
 * and places them; each step reads members the one before has written, so the order is fixed.
 * Enabled texts share one end-of-frame stage that compares their fields with the values of the
 * last layout. The slot lists tgo, tmesh and ttrans are parallel, and colors and sources_ follow
 * the same slot numbers.
 */
#include "text/LetterSpacer.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextMesh.h"
#include "text/ArabicShaper.h"

namespace pellix {
namespace {
constexpr std::u32string_view kColorStart = U"[color=";
constexpr std::u32string_view kColorEnd = U"[/color]";
constexpr std::u32string_view kSpriteTag = U"[sprite=";
constexpr std::u32string_view kGlyphTag = U"[glyph=";
// Stands for "no original colour given": EnsureStarted replaces it with the first slot's colour.
// An originalColor of exactly this value cannot be told from an unset one.
constexpr Color kUnsetColor{1, 0, 1, 1};
// Compared with a squared distance, so it allows a difference of about 0.00001.
constexpr float kUnsetColorEpsilon = 9.9999994e-11f;
// The screen's pixels per world unit must move this much before texts are rasterised anew.
constexpr float kRasterChange = 0.02f;
// With this step the channel value FF becomes 255/256, about 0.996, and 80 becomes exactly 0.5.
constexpr float kChannelPerStep = 0.00390625f;  // 1/256

struct Registry {
    std::vector<LetterSpacer*> texts;
    int stageId = 0;
    float pixelsPerUnit = 0;
    // Counts the changes of raster size. A text whose rasterEpoch_ differs from it is laid out
    // again at its next check.
    int epoch = 0;
};
Registry& R() {
    static Registry r;
    return r;
}

bool IsSpace(char32_t c) {
    // The two no-break spaces take a space's room, but lines are broken only at the plain one (see
    // plainSpace in MeasureIndex).
    return c == U' ' || c == U'\u00A0' || c == U'\u202F';
}

// Marks that sit on the letter before them (Arabic vowel signs and shadda, Latin combining
// accents). They take no room of their own; the shaper puts each after its base letter.
bool IsCombiningMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 ||
           c == 0x06E8 || (c >= 0x06EA && c <= 0x06ED);
}

int HexDigit(char32_t c) {
    if (c >= U'0' && c <= U'9') return int(c - U'0');
    if (c >= U'a' && c <= U'f') return int(c - U'a') + 10;
    if (c >= U'A' && c <= U'F') return int(c - U'A') + 10;
    return -1;
}

// What a reader of a line sees as full letter height: the capital H, the alef of an Arabic
// line, a square ideograph (or syllable) of a Chinese, Japanese or Korean one, whichever the
// font has first.
char32_t CapitalLetter(Font* font, Language language) {
    std::u32string_view order = U"H\u0627\u53E3";
    switch (language) {
        case Language::Arabic:
            order = U"\u0627H";
            break;
        case Language::ChineseSimplified:
        case Language::ChineseTraditional:
        case Language::Japanese:
            order = U"\u53E3H";
            break;
        case Language::Korean:
            order = U"\uD55C\u53E3H";
            break;
        default:
            break;
    }
    for (char32_t c : order)
        if (font->HasGlyph(c)) return c;
    // No letter of the list is in the font, so the placeholder's measures have to serve.
    return LetterSpacer::kSpacePlaceholder;
}

std::string SlotName(int index, std::string_view suffix) {
    std::string name = std::to_string(index);
    name += suffix;
    return name;
}
}  // namespace

// Palette roles by name (LetterSpacerInline.cpp, next to the sprite layer's colours).
int ParsePaletteRole(std::u32string_view name);
Color PaletteRoleColor(int role);

LetterSpacer::LetterSpacer() : colors(16, Color::White()) {}

// Copies the settings and leaves out the slots, the registration and the started state, so a copy
// finds or makes its own character objects and registers itself when enabled. A new setting has to
// be added to this list, or copies will lose it.
LetterSpacer::LetterSpacer(const LetterSpacer& o)
    : Cloneable<LetterSpacer>(o),
      maxCharacters(o.maxCharacters),
      text(o.text),
      characterSize(o.characterSize),
      font(o.font),
      letterSpacing(o.letterSpacing),
      spaceSize(o.spaceSize),
      lineSpacing(o.lineSpacing),
      offset(o.offset),
      yOffset(o.yOffset),
      maxWidth(o.maxWidth),
      wrap(o.wrap),
      centeredVertically(o.centeredVertically),
      twoLineScale(o.twoLineScale),
      forceUpdate(o.forceUpdate),
      colors(o.colors),
      originalColor(o.originalColor),
      alpha(o.alpha),
      forceRightToLeft(o.forceRightToLeft),
      baseYOffset(o.baseYOffset),
      baseLineSpacing(o.baseLineSpacing),
      ySpritePositioningMultiplier(o.ySpritePositioningMultiplier),
      sizeMod(o.sizeMod),
      language(o.language),
      currentSpriteAlpha(o.currentSpriteAlpha) {}

LetterSpacer::~LetterSpacer() {
    // The registry holds plain pointers, so a text must be off the list before its memory goes.
    // The call does nothing when the text was already taken off.
    OnDisable();
}

size_t LetterSpacer::registeredCount() {
    return R().texts.size();
}

void LetterSpacer::EndOfFrame() {
    Registry& r = R();
    const float ppu = TextMesh::ScreenPixelsPerUnit();
    // Compared with the last accepted value, so small steps add up: from 100, a move to 101.5
    // changes nothing, and a further one to 103 starts a new epoch. The stored 0 of the beginning
    // lets the first positive value through.
    if (std::fabs(ppu - r.pixelsPerUnit) > kRasterChange * r.pixelsPerUnit) {
        r.pixelsPerUnit = ppu;
        ++r.epoch;
    }
    // By index: a layout may enable another text, which joins the list.
    for (size_t i = 0; i < r.texts.size(); ++i) r.texts[i]->CheckForChanges();
}

void LetterSpacer::OnEnable() {
    if (registered_) return;
    Registry& r = R();
    if (r.texts.empty()) {
        // The stage goes with the last text, so an engine reset never leaves a stale one.
        Engine::RemoveStage(r.stageId);
        r.stageId = Engine::AddEndOfFrameStage(&LetterSpacer::EndOfFrame, kEndOfFrameOrder);
    }
    r.texts.push_back(this);
    registered_ = true;
}

void LetterSpacer::OnDisable() {
    if (!registered_) return;
    Registry& r = R();
    std::erase(r.texts, this);
    registered_ = false;
    if (r.texts.empty()) {
        Engine::RemoveStage(r.stageId);
        r.stageId = 0;
    }
}

void LetterSpacer::OnDestroy() {
    OnDisable();
}

void LetterSpacer::Start() {
    EnsureStarted();
}

void LetterSpacer::EnsureStarted() {
    if (started_) return;
    // Set first, so that a call coming back in during the first layout returns at once.
    started_ = true;
    // The slots come first: they give colors its final size, and UpdateText fills them.
    MakeSlots();
    const Color d{originalColor.r - kUnsetColor.r, originalColor.g - kUnsetColor.g,
                  originalColor.b - kUnsetColor.b, originalColor.a - kUnsetColor.a};
    if (d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < kUnsetColorEpsilon)
        originalColor = colors.empty() ? Color::White() : colors[0];
    UpdateText();
}

void LetterSpacer::SetText(std::string newText) {
    text = std::move(newText);
    if (!started_) {
        EnsureStarted();
        return;
    }
    // The same slot conditions as in CheckForChanges: the layout below trusts that the slots match
    // maxCharacters and font. UpdateText notes the new text as laid out, so the check at the end
    // of the frame does not repeat the work.
    if (maxCharacters != oldMaxCharacters || characterSize != oldCharacterSize ||
        font != oldFont_ || forceUpdate)
        MakeSlots();
    UpdateText();
}

void LetterSpacer::ManualUpdate() {
    // Needed after a change to a field that CheckForChanges does not compare, such as offset,
    // lineSpacing, wrap or language.
    forceUpdate = true;
    CheckForChanges();
}

void LetterSpacer::CheckForChanges() {
    if (!started_) {
        EnsureStarted();
        return;
    }
    // Two levels: a change of slot count, character size or font renews the slots and the layout,
    // while the fields of the second test need only a new layout.
    if (maxCharacters != oldMaxCharacters || characterSize != oldCharacterSize || forceUpdate ||
        font != oldFont_) {
        MakeSlots();
        UpdateText();
    } else if (letterSpacing != oldLetterSpacing || spaceSize != oldSpaceSize ||
               maxWidth != oldMaxWidth || rasterEpoch_ != R().epoch || text != oldText ||
               GlyphPicturesChanged()) {
        UpdateText();
    }
}

void LetterSpacer::ForceRebuild() {
    for (GameObject* go : tgo)
        if (go) GameObject::Destroy(go);
    tgo.clear();
    tmesh.clear();
    ttrans.clear();
    // Only the flag is set here. New objects are made at the next check or SetText, so the text
    // has no slots in between.
    forceUpdate = true;
}

void LetterSpacer::MakeSlots() {
    const int want = std::max(0, maxCharacters);
    // Children are adopted in their order, which becomes the slot order, and only up to the wanted
    // count. Those already destroyed are passed over, which matters right after ForceRebuild.
    if (tgo.empty() && gameObject()) {
        // A template copy brings the template's character objects along: use them.
        for (GameObject* child : gameObject()->children()) {
            if (int(tgo.size()) >= want) break;
            if (TextMesh* tm = child->GetComponent<TextMesh>(); tm && !child->destroyed()) {
                tgo.push_back(child);
                tmesh.push_back(tm);
                ttrans.push_back(&child->transform);
            }
        }
    }
    // Slots are dropped and added at the end, so the ones that stay keep their numbers and
    // colours. All three lists must change together.
    while (int(tgo.size()) > want) {
        GameObject::Destroy(tgo.back());
        tgo.pop_back();
        tmesh.pop_back();
        ttrans.pop_back();
    }
    while (int(tgo.size()) < want) {
        GameObject* go = GameObject::Create("Character", gameObject());
        go->layer = gameObject() ? gameObject()->layer : 0;
        TextMesh* tm = go->AddComponent<TextMesh>();
        tgo.push_back(go);
        tmesh.push_back(tm);
        ttrans.push_back(&go->transform);
    }
    // Added slots take the last slot's colour, so a text that grows goes on in the colour it ended
    // with.
    if (int(colors.size()) != want) {
        const Color fill = colors.empty() ? Color::White() : colors.back();
        colors.resize(size_t(want), fill);
    }
    for (TextMesh* tm : tmesh) tm->font = font;
    oldMaxCharacters = maxCharacters;
    oldCharacterSize = characterSize;
    oldFont_ = font;
}

// ---- layout ------------------------------------------------------------------------------

void LetterSpacer::UpdateText() {
    // Cleared at the beginning, so a request made while the layout runs is still there for the
    // next check.
    forceUpdate = false;
    ++layoutCount_;
    const int slots = int(tgo.size());
    DecodeUtf8Into(text, scratch_);
    std::u32string& work = scratch_;

    // Each layout starts with every slot in the original colour; the colour tags then overwrite
    // their runs.
    sources_.assign(size_t(slots), ColorSource{});
    // Inline tags leave first. Colour runs are then counted without them, and ParseColorTags can
    // move the noted picture positions as it removes its own tags.
    ParseInlineTags(work);
    const bool tagged = work.find(kColorStart) != std::u32string::npos;
    if (tagged) ParseColorTags(work);

    useLetterSpacing_ = letterSpacing;
    useOffset_ = offset;
    mirrored_ = false;
    // A text of Latin letters and numbers (a lock title, a score, a name) reads left to right
    // with the Latin spacing even among Arabic texts.
    rightToLeft_ = language == Language::Arabic && ArabicShaper::HasRightToLeft(work);
    if (rightToLeft_) {
        ApplyRightToLeft(work);
    } else {
        display_ = work;
    }
    // Resolved after the right-to-left step because sources_ is in display order by then. A text
    // without colour tags leaves colors as it was.
    if (tagged)
        for (int i = 0; i < slots; ++i) colors[i] = ResolveSource(sources_[i]);

    glyphAspects_.resize(glyphs.size());
    // Remembered so that GlyphPicturesChanged can tell when a picture gets another shape.
    for (size_t k = 0; k < glyphs.size(); ++k) glyphAspects_[k] = GlyphAspect(int(k));
    Measure();
    Fill();
    Place();

    oldText = text;
    oldLetterSpacing = letterSpacing;
    oldSpaceSize = spaceSize;
    oldMaxWidth = maxWidth;
    rasterEpoch_ = R().epoch;
}

void LetterSpacer::ParseInlineTags(std::u32string& work) {
    spriteAt_.clear();
    glyphAt_.clear();
    size_t from = 0;
    int spriteCount = 0, glyphCount = 0;
    while (true) {
        const size_t s = work.find(kSpriteTag, from);
        const size_t g = work.find(kGlyphTag, from);
        // A search without a hit gives the largest value, so the smaller of the two is the nearer
        // tag, and both failing ends the loop.
        const size_t at = std::min(s, g);
        if (at == std::u32string::npos) break;
        const bool isSprite = at == s;
        const size_t open = at + (isSprite ? kSpriteTag.size() : kGlyphTag.size());
        const size_t close = work.find(U']', open);
        if (close == std::u32string::npos) break;  // not a tag: stays as text
        const std::u32string_view content(work.data() + open, close - open);
        const std::string body = EncodeUtf8(content);
        if (isSprite) {
            const size_t colon = body.find(':');
            // Exactly one colon with text on both sides is accepted: "a:b" passes, while ":b",
            // "a:" and "a:b:c" are reported. The tag is removed from the text in either case.
            if (colon == std::string::npos || colon == 0 || colon + 1 >= body.size() ||
                body.find(':', colon + 1) != std::string::npos) {
                Log::Warning("Inline sprite tag needs atlas:texture, got '" + body + "'",
                             gameObject());
            } else {
                PrepareSprite(spriteCount, std::string_view(body).substr(0, colon),
                              std::string_view(body).substr(colon + 1));
                spriteAt_.push_back({int(at), spriteCount++});
            }
        } else {
            PrepareGlyph(glyphCount, body);
            glyphAt_.push_back({int(at), glyphCount++});
        }
        work.erase(at, close + 1 - at);
        // With the tag gone, its position is that of the character after it. "A[glyph=x]B" becomes
        // "AB" with the picture at 1, before the B. Two tags in a row get the same position and
        // stand side by side.
        from = at;
    }
    HideUnusedInline(size_t(spriteCount), size_t(glyphCount));
    spriteIndexes.clear();
    for (const InlineAt& a : spriteAt_) spriteIndexes.push_back(a.index);
    glyphIndexes.clear();
    for (const InlineAt& a : glyphAt_) glyphIndexes.push_back(a.index);
}

// Corrects the picture positions after `removed` characters were taken out at `from`. With 5
// removed at 2, a picture at 9 moves to 4, one at 4 was inside the gap and goes to 2, and one at 2
// stays. The plain index lists are kept equal to the tag lists, entry by entry.
void LetterSpacer::ShiftInlineIndexes(int from, int removed) {
    auto shift = [&](std::vector<InlineAt>& list, std::vector<int>& indexes) {
        for (size_t k = 0; k < list.size(); ++k) {
            int& i = list[k].index;
            if (i >= from + removed) {
                i -= removed;
            } else if (i > from) {
                i = from;
            }
            indexes[k] = i;
        }
    };
    shift(spriteAt_, spriteIndexes);
    shift(glyphAt_, glyphIndexes);
}

void LetterSpacer::ParseColorTags(std::u32string& work) {
    const int slots = int(sources_.size());
    while (true) {
        const size_t s = work.find(kColorStart);
        if (s == std::u32string::npos) break;
        const size_t open = s + kColorStart.size();
        const size_t close = work.find(U']', open);
        if (close == std::u32string::npos) break;  // no tag: stays as text
        const std::u32string_view tagValue(work.data() + open, close - open);
        ColorSource source;
        source.kind = ColorSource::Value;
        // Stays in force when the value is neither a number of the form below nor a known role.
        source.value = Color::White();
        // Exactly "0x" and six hex digits: 0x804000 gives 0.5, 0.25 and 0 with full alpha. A wrong
        // digit leaves the colour white.
        if (tagValue.size() == 8 && tagValue[0] == U'0' &&
            (tagValue[1] == U'x' || tagValue[1] == U'X')) {
            int v[6];
            bool ok = true;
            for (int k = 0; k < 6; ++k) ok = ok && (v[k] = HexDigit(tagValue[2 + k])) >= 0;
            if (ok)
                source.value = {(v[0] * 16 + v[1]) * kChannelPerStep,
                                (v[2] * 16 + v[3]) * kChannelPerStep,
                                (v[4] * 16 + v[5]) * kChannelPerStep, 1};
        } else if (const int role = ParsePaletteRole(tagValue); role >= 0) {
            source.kind = ColorSource::Role;
            source.role = role;
        }
        const int removed = int(close + 1 - s);
        work.erase(s, size_t(removed));
        // The pictures' positions must count in the same text as the run's start and end, so they
        // move with each removal.
        ShiftInlineIndexes(int(s), removed);
        const int start = int(s);
        // A run starting past the slots ends tag processing; later tags stay in the text.
        if (start >= slots) break;
        const size_t e = work.find(kColorEnd, s);
        if (e == std::u32string::npos) {
            // No end tag: the run goes on to the end of the text, within the slots.
            const int end = std::min(int(work.size()), slots);
            for (int i = start; i < end; ++i) sources_[i] = source;
            continue;
        }
        const int end = int(e);
        if (end >= slots) break;
        // The character after the run gets back what the run's first character had. In
        // "[color=0xFF0000]ab[/color]c" the opening tag goes, slots 0 and 1 turn red, slot 2 is
        // restored, and the text ends as "abc".
        const ColorSource before = sources_[start];
        for (int i = start; i < end; ++i) sources_[i] = source;
        sources_[end] = before;
        work.erase(e, kColorEnd.size());
        ShiftInlineIndexes(end, int(kColorEnd.size()));
    }
}

void LetterSpacer::ApplyRightToLeft(std::u32string& work) {
    display_ = ArabicShaper::Shape(work, &visualMap_);
    useLetterSpacing_ = kArabicLetterSpacing;
    // A mirrored text is aligned from the opposite side of its box: the sign of the offset turns
    // here, and Place adds the shift across maxWidth.
    mirrored_ = (wrap && maxWidth > 0) || forceRightToLeft;
    if (mirrored_) useOffset_ = -offset;

    // Colours follow their characters into display order (within each line this reverses the
    // runs of right-to-left text; numbers and Latin words keep theirs).
    const int slots = int(sources_.size());
    const int shown = std::min(int(display_.size()), slots);
    // A copy is needed because the loop overwrites sources_ while still reading from it.
    std::vector<ColorSource> logical = sources_;
    for (int v = 0; v < shown; ++v) {
        const int l = visualMap_[v];
        sources_[v] = l < slots ? logical[l] : ColorSource{};
    }
    // Inline pictures stand before a character in reading order, which is to its right.
    if (spriteAt_.empty() && glyphAt_.empty()) return;
    // The way back from reading to display order. A ligature's second letter has no place of its
    // own and keeps -1.
    std::vector<int> l2v(work.size() + 1, -1);
    for (size_t v = 0; v < visualMap_.size(); ++v) l2v[visualMap_[v]] = int(v);
    // Finds the letter read just before the picture and puts the picture to its left. Two Arabic
    // letters 0 and 1 are drawn as 1, 0; a picture between them has position 1, letter 0 stands at
    // display place 1, and the picture drawn before that place again falls between the two.
    auto toVisual = [&](int l) {
        int k = l - 1;
        while (k >= 0 && work[k] != U'\n' && l2v[k] < 0) --k;  // ligature partner
        if (k >= 0 && work[k] != U'\n') return l2v[k];
        // At the start of a line: the left end of the drawn line, before its newline.
        const size_t nl = work.find(U'\n', size_t(l));
        // With no letter read before it, the picture takes the place of the line's newline or of
        // the text's end, and so is drawn after the line's last display character.
        return nl == std::u32string::npos ? int(display_.size()) : l2v[nl];
    };
    for (auto& a : spriteAt_) a.index = toVisual(a.index);
    for (auto& a : glyphAt_) a.index = toVisual(a.index);
    for (size_t k = 0; k < spriteAt_.size(); ++k) spriteIndexes[k] = spriteAt_[k].index;
    for (size_t k = 0; k < glyphAt_.size(); ++k) glyphIndexes[k] = glyphAt_[k].index;
}

bool LetterSpacer::HasInline(int index) const {
    for (const InlineAt& a : spriteAt_)
        if (a.index == index) return true;
    for (const InlineAt& a : glyphAt_)
        if (a.index == index) return true;
    return false;
}

// Pictures sharing a position add up, each with its own spacing, just as Place moves the pen for
// them.
float LetterSpacer::InlineMeasure(int index) const {
    float m = 0;
    for (const InlineAt& a : spriteAt_)
        if (a.index == index) m += SpriteWidth(a.item) + SpacingAfterInline();
    for (const InlineAt& a : glyphAt_)
        if (a.index == index) m += GlyphWidth(a.item) + SpacingAfterInline();
    return m;
}

float LetterSpacer::MeasureIndex(int i, bool& plainSpace) {
    // Gives the unscaled room of one display position, pictures included. The position after the
    // last character is allowed and holds pictures only. As a side effect lineHeight_ grows to the
    // tallest letter met, which is why Measure resets it first; measuring a character twice does
    // no harm.
    const int len = int(display_.size());
    const char32_t c = i < len ? display_[i] : 0;
    const bool inlineHere = HasInline(i);
    float m = inlineHere ? InlineMeasure(i) : 0;
    plainSpace = false;
    if (c == 0 || c == U'\n') return m;
    if (IsCombiningMark(c)) return m;
    if (IsSpace(c)) {
        // A picture standing on a space takes the space's room.
        if (!inlineHere) m += useLetterSpacing_ + spaceSize * characterSize;
        plainSpace = c == U' ' && !inlineHere;
    } else {
        const Vec2 ink = TextMesh::InkSize(font, c, characterSize);
        // The gap follows the last letter of a line too, so a line's width includes it.
        m += GapAfter(i) + ink.x;
        lineHeight_ = std::max(lineHeight_, ink.y);
    }
    return m;
}

// Joined Arabic letters stand close together. A Latin word or a number inside a right-to-left
// line keeps the text's own spacing between its letters and next to Arabic letters: its narrow
// letters (the l's of "Pellix") would touch otherwise. Word gaps stay those of the line.
float LetterSpacer::GapAfter(int index) const {
    if (!rightToLeft_) return useLetterSpacing_;
    const int len = int(display_.size());
    int next = index + 1;
    while (next < len && IsCombiningMark(display_[next])) ++next;
    // Before a space, a newline or the end there is no neighbour to join, so the line's own
    // spacing applies.
    if (next >= len || display_[next] == U'\n' || IsSpace(display_[next])) return useLetterSpacing_;
    const bool joined = ArabicShaper::IsRightToLeft(display_[index]) &&
                        ArabicShaper::IsRightToLeft(display_[next]);
    return joined ? useLetterSpacing_ : letterSpacing;
}

void LetterSpacer::WrapFromTheRight(const Piece& line) {
    // Right-to-left text reads from the right end of the shaped line, so lines fill from there:
    // the first words of the text make a full top line, as a reader expects.
    rtlScratch_.clear();
    int end = line.end;
    float w = 0, word = 0, lastSpaceMeasure = 0;
    int lastSpace = -1;
    for (int i = line.end - 1; i >= line.start; --i) {
        bool plainSpace = false;
        const float m = MeasureIndex(i, plainSpace);
        w += m;
        if (plainSpace) {
            lastSpace = i;
            lastSpaceMeasure = m;
            word = 0;
        } else {
            word += m;
        }
        // Breaks at the last space passed. With maxWidth 10, a word of 6, a space of 1 and 5 more
        // make 12: the finished piece gets 12 - 5 - 1 = 6, and the 5 open the next one. A word
        // wider than maxWidth with no space before it stays whole.
        if (lastSpace >= 0 && w > maxWidth) {
            rtlScratch_.push_back({lastSpace + 1, end, w - word - lastSpaceMeasure, 0});
            end = lastSpace;
            w = word;
            lastSpace = -1;
        }
    }
    rtlScratch_.push_back({line.start, end, w, 0});
    // The pieces were found from right to left; turned round, pieces_ stays sorted by display
    // position, which the row numbering in Measure relies on.
    for (auto it = rtlScratch_.rbegin(); it != rtlScratch_.rend(); ++it) pieces_.push_back(*it);
}

void LetterSpacer::Measure() {
    const int len = int(display_.size());
    const int slots = int(tgo.size());
    // Characters beyond the slots are neither measured nor drawn.
    const int n = std::min(len, slots);
    // A picture at the very end of the text stands after the last character.
    const int limit = n + ((len < slots && HasInline(len)) ? 1 : 0);
    const bool rightToLeft = rightToLeft_;
    const bool wrapForward = wrap && maxWidth > 0 && !rightToLeft;
    pieces_.clear();
    pieces_.push_back({});
    lineHeight_ = 0;
    int lastSpace = -1;
    float word = 0, lastSpaceMeasure = 0;
    for (int i = 0; i < limit; ++i) {
        bool plainSpace = false;
        const float m = MeasureIndex(i, plainSpace);
        // A reference into pieces_, which a push_back may move: the line has to be finished before
        // the next one is added, and not touched afterwards.
        Piece& line = pieces_.back();
        line.width += m;
        line.end = i + 1;
        // The newline belongs to the piece it ends, whose end was set just past it. The row
        // numbering below recognises a finished line by that.
        if (i < len && display_[i] == U'\n') {
            pieces_.push_back({i + 1, i + 1, 0, 0});
            lastSpace = -1;
            word = 0;
            continue;
        }
        if (plainSpace) {
            lastSpace = i;
            lastSpaceMeasure = m;
            word = 0;
        } else {
            word += m;
        }
        // With maxWidth 10, letters of 2 and a space of 1, "aaaa bbbb" reaches 11 at the first b.
        // The line goes back to 11 - 2 - 1 = 8 and ends before the space.
        if (wrapForward && lastSpace >= 0 && line.width > maxWidth) {
            // The word that overflowed starts the next line; the space between is dropped so
            // that wrapped lines align on their ink.
            line.width -= word + lastSpaceMeasure;
            line.end = lastSpace;
            pieces_.push_back({lastSpace + 1, lastSpace + 1, 0, 0});
            // The loop's own step then goes to the character after the space, so the overflowing
            // word is measured again into its new line. As lastSpace is cleared, one space cannot
            // cause a second break.
            i = lastSpace;
            lastSpace = -1;
            word = 0;
        }
    }
    // Right-to-left lines were only cut at their newlines so far; each is now wrapped by itself
    // from its right end.
    if (rightToLeft && wrap && maxWidth > 0) {
        sourceLines_.swap(pieces_);
        pieces_.clear();
        for (const Piece& line : sourceLines_) WrapFromTheRight(line);
    }

    float widest = 0;
    for (const Piece& p : pieces_) widest = std::max(widest, p.width);
    float fit = 1;
    // Text that is not wrapped shrinks until its widest line fits: 20 wide in a maxWidth of 10
    // gives 0.5.
    if (maxWidth != 0 && !wrap && widest >= maxWidth && widest > 0) fit = maxWidth / widest;
    brokenInTwo_ = false;
    // Only a single line that would shrink below twoLineScale is tried as two.
    if (twoLineScale > 0 && maxWidth > 0 && !wrap && fit < twoLineScale && pieces_.size() == 1) {
        fit = BreakInTwo(fit);
        widest = 0;
        for (const Piece& p : pieces_) widest = std::max(widest, p.width);
    }
    // From here on, scale_ holds both the fitting and sizeMod. The widths in pieces_ stay unscaled
    // and are multiplied where they are used.
    scale_ = fit * sizeMod;
    width = widest * scale_;

    // Drawing rows. Right-to-left text is wrapped in display order, so the pieces of each line
    // are drawn bottom up: the piece holding the line's first words goes on top.
    const int count = int(pieces_.size());
    for (int k = 0; k < count; ++k) pieces_[k].row = k;
    // A line wrapped into pieces 0, 1 and 2 gets the rows 2, 1 and 0, and the line after it starts
    // at row 3.
    if (rightToLeft_) {
        int first = 0;
        for (int k = 0; k < count; ++k) {
            const bool endsLine =
                k == count - 1 || (pieces_[k].end > pieces_[k].start && pieces_[k].end - 1 < len &&
                                   display_[pieces_[k].end - 1] == U'\n');
            if (!endsLine) continue;
            for (int j = first; j <= k; ++j) pieces_[j].row = first + (k - j);
            first = k + 1;
        }
    }
}

float LetterSpacer::BreakInTwo(float fit) {
    // Looks for the space that splits the single line best and returns the scale to use; pieces_
    // changes only when the split is taken. A space after a comma beats one without, however
    // uneven the halves; otherwise the split with the shorter long half wins.
    const Piece line = pieces_.front();
    auto isComma = [](char32_t c) { return c == U',' || c == U'\u060C' || c == U'\u3001'; };
    const int len = int(display_.size());
    // In a right-to-left line the comma stands on the space's left in display order.
    auto afterComma = [&](int i) {
        const int at = rightToLeft_ ? i + 1 : i - 1;
        return at >= 0 && at < len && isComma(display_[at]);
    };
    int best = -1;
    bool bestAfterComma = false;
    float bestLeft = 0, bestRight = 0, left = 0;
    for (int i = line.start; i < line.end; ++i) {
        bool plainSpace = false;
        const float m = MeasureIndex(i, plainSpace);
        // A space at either end would leave one half empty.
        if (plainSpace && i > line.start && i + 1 < line.end) {
            const float right = line.width - left - m;
            const bool comma = afterComma(i);
            const float longer = std::max(left, right);
            const bool better = best < 0 || (comma && !bestAfterComma) ||
                                (comma == bestAfterComma && longer < std::max(bestLeft, bestRight));
            if (better) {
                best = i;
                bestAfterComma = comma;
                bestLeft = left;
                bestRight = right;
            }
        }
        left += m;
    }
    if (best < 0) return fit;
    const float longer = std::max(bestLeft, bestRight);
    // Take maxWidth 9, twoLineScale 0.8, and halves of 8 and 12 around a space of 1. One line fits
    // at 9/21, about 0.43; two fit at 9/12 = 0.75, below the cap of 0.8. As 0.75 is more than 0.43
    // * 1.15, the line is broken.
    const float two = longer > 0 ? std::min(twoLineScale, maxWidth / longer) : twoLineScale;
    // Two lines read worse than one: only a clear gain in size is worth them.
    constexpr float kWorthwhileGain = 1.15f;
    if (two < fit * kWorthwhileGain) return fit;
    pieces_.clear();
    pieces_.push_back({line.start, best, bestLeft, 0});
    pieces_.push_back({best + 1, line.end, bestRight, 0});
    brokenInTwo_ = true;
    return two;
}

void LetterSpacer::Fill() {
    // Gives each slot its character, size and colour. Place reads the rendered widths of these
    // slots, so it must come after.
    const int len = int(display_.size());
    const int slots = int(tgo.size());
    const float size = characterSize * scale_;
    // The object's own scale counts as well, so letters are rasterised for the size they have on
    // screen. The small lower limit keeps a scale of zero from giving zero pixels.
    const float ppu =
        TextMesh::ScreenPixelsPerUnit() *
        (gameObject() ? std::max(1e-6f, std::fabs(transform().lossyScale().y)) : 1.0f);
    for (int i = 0; i < slots; ++i) {
        TextMesh* tm = tmesh[i];
        GameObject* go = tgo[i];
        tm->pixelsPerUnit = ppu;
        tm->font = font;
        // Slots past the text are emptied and switched off, and are switched on again when a
        // longer text needs them.
        if (i >= len) {
            tm->Set(0, size);
            go->name.assign(1, '_');
            if (go->activeSelf()) go->SetActive(false);
            continue;
        }
        const char32_t c = display_[i];
        if (!go->activeSelf()) go->SetActive(true);
        // A newline keeps its slot, so slot numbers and display positions stay equal, but draws
        // nothing.
        if (c == U'\n') {
            tm->Set(0, size);
            go->name = SlotName(i, "return");
        } else if (IsSpace(c)) {
            // The placeholder gives a space a height for pictures standing on it; never seen.
            tm->color = Color32(0, 0, 0, 0);
            tm->Set(kSpacePlaceholder, size);
            go->name = SlotName(i, "~");
        } else {
            tm->color = SlotColor32(i, alpha);
            tm->Set(c, size);
            char32_t one[1] = {c};
            go->name = SlotName(i, EncodeUtf8(std::u32string_view(one, 1)));
        }
    }
}

float LetterSpacer::CharacterCentreY(int slot, float size) const {
    // A visible character gives its own centre. Empty slots and the position after the text's end
    // fall back to the placeholder's centre, taken from the font.
    if (slot >= 0 && slot < int(tmesh.size()) && slot < int(display_.size()) &&
        tmesh[slot]->renderedHeight() > 0)
        return tmesh[slot]->boundsCenter().y;
    if (!font) return 0;
    const GlyphMetrics& m = font->Metrics(kSpacePlaceholder);
    const float em = size * TextMesh::kUnitsPerCharacterSize;
    // Heights are counted from the font's ascender: with ink from 0 to 0.7 em and an ascender of
    // 0.9, the centre lies at 0.35 - 0.9 = -0.55 em.
    return ((m.inkTop + m.inkBottom) * 0.5f - font->ascender()) * em;
}

float LetterSpacer::CapitalCentreY(float size) const {
    if (!font) return 0;
    // Taken from one fixed letter of the font, so the glyph pictures of a line stand at the same
    // height whatever letters surround them.
    const GlyphMetrics& m = font->Metrics(CapitalLetter(font, language));
    const float em = size * TextMesh::kUnitsPerCharacterSize;
    return ((m.inkTop + m.inkBottom) * 0.5f - font->ascender()) * em;
}

float LetterSpacer::GlyphHeight() const {
    if (!font) return 0;
    return TextMesh::InkSize(font, CapitalLetter(font, language), characterSize).y *
           kGlyphHeightPerCapital;
}

// A glyph picture may change without a change of the text. Its new shape needs another width, so a
// different aspect or number of glyphs asks for a new layout.
bool LetterSpacer::GlyphPicturesChanged() const {
    if (glyphAspects_.size() != glyphs.size()) return true;
    for (size_t k = 0; k < glyphs.size(); ++k)
        if (GlyphAspect(int(k)) != glyphAspects_[k]) return true;
    return false;
}

void LetterSpacer::Place() {
    const int len = int(display_.size());
    const float size = characterSize * scale_;
    // scale_ already contains sizeMod, so dividing by it cancels it: the extra line spacing, like
    // yOffset below, does not shrink with sizeMod. This requires a sizeMod other than 0.
    const float step = baseLineSpacing + lineSpacing / sizeMod;
    const float lines = float(pieces_.size());
    // A line broken in two keeps its middle: the pair rises by half a line.
    const float lift = brokenInTwo_ && !centeredVertically ? scale_ * lineHeight_ * step / 2 : 0;
    const float base = (baseYOffset + yOffset / sizeMod) * characterSize * scale_ + lift;
    const float capitalCentre = CapitalCentreY(size);
    const float afterInline = SpacingAfterInline() * scale_;
    for (const Piece& p : pieces_) {
        const float k = float(p.row);
        // When centred, two lines stand one step above the base and at the base, and a single line
        // half a step above. Otherwise row 0 stands at the base and the others go down from it.
        const float y = centeredVertically ? base + scale_ * lineHeight_ * step * (lines / 2 - k)
                                           : base - scale_ * lineHeight_ * k * step;
        float x = -p.width * scale_ * (0.5f - 0.5f * useOffset_);
        if (mirrored_) x += offset * maxWidth;
        float baseX = x, baseWidth = 0;  // the last letter a mark may sit on
        for (int i = p.start; i < p.end; ++i) {
            bool inlineHere = false;
            // Pictures come before the character at their position, and each one moves the pen on.
            for (const InlineAt& a : spriteAt_) {
                if (a.index != i) continue;
                inlineHere = true;
                const float cy = CharacterCentreY(i, size) * ySpritePositioningMultiplier;
                PlaceSprite(a.item, {x, y + cy + baseYOffset, 0}, scale_);
                x += SpriteWidth(a.item) * scale_ + afterInline;
            }
            for (const InlineAt& a : glyphAt_) {
                if (a.index != i) continue;
                inlineHere = true;
                // Centred on the capitals of the line, the picture between the pen and the
                // spacing after it.
                const float w = GlyphWidth(a.item) * scale_;
                PlaceGlyph(a.item, {x + w / 2, y + capitalCentre, 0}, scale_);
                x += w + afterInline;
            }
            // The position after the last character may hold pictures but has no character to
            // place.
            if (i >= len) continue;
            const char32_t c = display_[i];
            if (IsCombiningMark(c)) {
                // A mark is centred over the letter before it and leaves the pen where it is,
                // matching the zero room it got in MeasureIndex.
                const float w = tmesh[i]->renderedWidth();
                ttrans[i]->localPosition = {baseX + (baseWidth - w) / 2, y, 0};
                ttrans[i]->localRotation = 0;
                continue;
            }
            ttrans[i]->localPosition = {x, y, 0};
            ttrans[i]->localRotation = 0;
            if (c == U'\n') continue;
            if (!IsSpace(c)) {
                baseX = x;
                baseWidth = tmesh[i]->renderedWidth();
            }
            if (IsSpace(c)) {
                // These steps must match MeasureIndex, or the line drawn would differ from the
                // width it was aligned by.
                if (!inlineHere) x += (spaceSize * characterSize + useLetterSpacing_) * scale_;
            } else {
                // The rendered width already contains the scale, as Fill gave the mesh its scaled
                // size; only the gap still needs it.
                x += tmesh[i]->renderedWidth() + GapAfter(i) * scale_;
            }
        }
    }
}

// Lines are counted as drawn, from the top, which for wrapped right-to-left text is not the order
// of pieces_. A line that does not exist has width 0.
float LetterSpacer::lineWidth(int line) const {
    for (const Piece& p : pieces_)
        if (p.row == line) return p.width * scale_;
    return 0;
}

bool LetterSpacer::slotIsSpace(int slot) const {
    return slot >= 0 && slot < int(display_.size()) && IsSpace(display_[slot]);
}

// ---- colours -----------------------------------------------------------------------------

Color LetterSpacer::ResolveSource(const ColorSource& s) const {
    switch (s.kind) {
        case ColorSource::Value:
            return s.value;
        case ColorSource::Role:
            // A role is kept as a role and looked up at each call, so recolouring after a palette
            // change gives the new colour.
            return PaletteRoleColor(s.role);
        case ColorSource::Original:
            break;
    }
    return originalColor;
}

Color32 LetterSpacer::SlotColor32(int slot, float a) const {
    Color c = slot < int(colors.size()) ? colors[slot] : originalColor;
    // The slot's stored alpha is replaced, so the whole text fades as one.
    c.a = a;
    return Color32::From(c);
}

void LetterSpacer::ApplyColors(float a) {
    // Spaces hold a placeholder letter that must stay unseen, so they keep zero alpha whatever the
    // text's colour.
    for (int i = 0; i < int(tmesh.size()); ++i)
        tmesh[i]->SetColor(slotIsSpace(i) ? Color32(0, 0, 0, 0) : SlotColor32(i, a));
}

// Changes the colour and keeps the text's present alpha; the alpha of the colour passed in has no
// effect on the letters.
void LetterSpacer::SetColor(Color color) {
    originalColor = color;
    for (int i = 0; i < int(colors.size()); ++i) {
        // Runs coloured by a tag keep their colour (a palette role is looked up again).
        const bool tagged = i < int(sources_.size()) && sources_[i].kind != ColorSource::Original;
        Color c = tagged ? ResolveSource(sources_[i]) : color;
        c.a = alpha;
        colors[i] = c;
    }
    ApplyColors(alpha);
    ApplyInlineAlpha(alpha, {color.r, color.g, color.b, alpha});
}

// Unlike SetColor, this takes the letters' alpha from the colour and makes it the text's alpha for
// later calls.
void LetterSpacer::SetWholeColor(Color color) {
    const float previousAlpha = alpha;
    originalColor = color;
    for (int i = 0; i < int(colors.size()); ++i) {
        const bool tagged = i < int(sources_.size()) && sources_[i].kind != ColorSource::Original;
        Color c = tagged ? ResolveSource(sources_[i]) : color;
        c.a = color.a;
        colors[i] = c;
    }
    ApplyColors(color.a);
    ApplyInlineAlpha(previousAlpha, {color.r, color.g, color.b, previousAlpha});
    alpha = color.a;
    currentSpriteAlpha = color.a;
}

void LetterSpacer::SetAlpha(float a) {
    // The colours in colors keep their old alpha: SlotColor32 puts the new one in when the slots
    // are coloured, and later layouts use the member.
    alpha = a;
    ApplyColors(a);
    currentSpriteAlpha = a;
    ApplyInlineAlpha(a, {originalColor.r, originalColor.g, originalColor.b, a});
}

void LetterSpacer::ApplyInlineAlpha(float a, Color glyphColor) {
    // Sprites receive an alpha only, while glyph pictures take the full text colour.
    for (int k = 0; k < int(sprites.size()); ++k) SetSpriteAlpha(k, a);
    for (int k = 0; k < int(glyphs.size()); ++k) SetGlyphColor(k, glyphColor);
}

// ---- UTF-8 -------------------------------------------------------------------------------

std::u32string LetterSpacer::DecodeUtf8(std::string_view s) {
    std::u32string out;
    DecodeUtf8Into(s, out);
    return out;
}

// The first byte tells how many bytes follow, and each of those adds six bits: C3 A9 gives 3 * 64
// + 41 = E9, the letter é. A byte that cannot be read becomes U+FFFD and only that one byte is
// skipped, so reading picks up again at the next character.
void LetterSpacer::DecodeUtf8Into(std::string_view s, std::u32string& out) {
    out.clear();
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            extra = 3;
        } else {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text fails here, before any byte past the end is
        // read.
        bool ok = i + size_t(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (c & 0x3F);
        }
        // Surrogate halves and values above 10FFFF are no characters of their own, so they are
        // replaced as well.
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
}

// The reverse of the decoding: E9 is below 800, so it becomes two bytes, C0 + 3 = C3 and 80 + 29 =
// A9. The values are not checked, so the input has to hold valid code points, as DecodeUtf8Into
// delivers them.
std::string LetterSpacer::EncodeUtf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) {
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace pellix
