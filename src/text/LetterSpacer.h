#pragma once
// The game's one text component. It lays a string out character by character, each character
// its own engine text mesh in a pooled child object, so spacing, wrapping, shrinking to fit,
// per-character colours, inline pictures and button glyphs, fades and right-to-left Arabic are
// all under its own control.
//
// Tags inside the text:
//   [color=0xRRGGBB]...[/color]   a run in that colour (each channel divided by 256)
//   [color=TEXT_SCORE]...[/color] a run in the current palette's colour of that role
//   [sprite=Atlas:texture]        a picture of the sprite layer, standing at that place
//   [glyph=Menu/Select]           the button that performs an action, on the device in use
//
// Changes are picked up once per frame at the end of the frame; layout runs only when a watched
// field changed or a rebuild was asked for, and colour and alpha changes touch colours only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "presentation/TextTint.h"
#include "text/LocalizationData.h"

namespace pellix {

class Font;
class GameObject;
class InputGlyph;
class TextMesh;
class Transform;
class TwoDeeSprite;

class LetterSpacer : public Cloneable<LetterSpacer>, public TextTint {
public:
    static constexpr std::string_view COLOR_START_TAG = "[color=";
    static constexpr std::string_view COLOR_END_TAG = "[/color]";
    static constexpr std::string_view SPRITE_TAG = "[sprite=";
    static constexpr std::string_view GLYPH_TAG = "[glyph=";
    // Texts relayout in the end-of-frame phase ahead of the sprite pass, so the inline sprites
    // they move and recolour are rebuilt in the same frame.
    static constexpr int kEndOfFrameOrder = 50;
    static constexpr float kArabicLetterSpacing = -0.2f;
    static constexpr float kSpriteScalePerSize = 0.2f;
    // A button glyph stands at letter height: its picture is this many times the font's
    // capital height (a little more, for the key's lip), as wide as its own shape.
    static constexpr float kGlyphHeightPerCapital = 1.1f;
    static constexpr char32_t kSpacePlaceholder = U'~';

    LetterSpacer();
    LetterSpacer(const LetterSpacer& o);  // template copies: the authored values
    ~LetterSpacer() override;

    // Authored values.
    int maxCharacters = 16;
    std::string text;  // UTF-8, may contain tags
    float characterSize = 0;
    Font* font = nullptr;
    float letterSpacing = 0;
    float spaceSize = 4;    // in units of characterSize
    float lineSpacing = 1;  // added to baseLineSpacing (divided by sizeMod)
    float offset = 0;       // 1 left, 0 centre, -1 right
    float yOffset = 0;      // added to baseYOffset (divided by sizeMod)
    float maxWidth = 0;     // wrap width, or fit width without wrapping; 0: none
    bool wrap = false;
    bool centeredVertically = false;
    // 0: a line too long for maxWidth only shrinks. Otherwise a line that would shrink below
    // this scale goes on two lines instead (broken at a space, after a comma where there is
    // one), at most this scale, when that lets it stand clearly larger; the pair stands
    // centred where the line stood.
    float twoLineScale = 0;
    bool forceUpdate = false;
    std::vector<Color> colors;        // per character slot
    Color originalColor{1, 0, 1, 1};  // magenta: not set, taken from the first slot
    float alpha = 1;
    bool forceRightToLeft = false;
    float baseYOffset = 0, baseLineSpacing = 0, ySpritePositioningMultiplier = 1;
    float sizeMod = 1;
    Language language = Language::English;
    float currentSpriteAlpha = 1;

    // Computed by layout.
    float width = 0;  // widest line after scaling
    std::vector<TwoDeeSprite*> sprites;
    std::vector<int> spriteIndexes;
    std::vector<InputGlyph*> glyphs;
    std::vector<int> glyphIndexes;

    // Kept between frames to see what changed.
    int oldMaxCharacters = -1;
    float oldCharacterSize = -1, oldLetterSpacing = 0, oldSpaceSize = 0, oldMaxWidth = 0;
    std::string oldText;

    // The character slots.
    std::vector<TextMesh*> tmesh;
    std::vector<Transform*> ttrans;
    std::vector<GameObject*> tgo;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetText(std::string newText);  // and lays out at once
    void ManualUpdate();                // forces a rebuild and runs the frame check now
    void ForceRebuild();                // forgets every slot; they are made anew
    void SetColor(Color color) override;
    void SetWholeColor(Color color);
    void SetAlpha(float a) override;
    float GetAlpha() const { return currentSpriteAlpha; }

    // The per-frame check; the end-of-frame stage runs it for every enabled text.
    void CheckForChanges();

    // What the last layout produced, for tests and tools.
    const std::u32string& displayText() const { return display_; }  // tags removed, shaped
    int lineCount() const { return int(pieces_.size()); }
    float lineWidth(int line) const;  // scaled, in drawing order (top line first)
    float fitScale() const { return scale_; }
    float lineHeight() const { return lineHeight_; }
    int layoutCount() const { return layoutCount_; }
    bool slotIsSpace(int slot) const;
    static size_t registeredCount();

    // Text helpers.
    static std::u32string DecodeUtf8(std::string_view text);
    static std::string EncodeUtf8(std::u32string_view text);
    static void DecodeUtf8Into(std::string_view text, std::u32string& out);  // reuses `out`

private:
    // Where a slot's colour comes from, so a palette change or SetColor keeps tag colours.
    struct ColorSource {
        enum Kind : uint8_t { Original, Value, Role } kind = Original;
        Color value;
        int role = 0;
    };
    struct Piece {
        int start = 0, end = 0;  // character indices [start, end)
        float width = 0;         // unscaled
        int row = 0;             // drawing row, after the Arabic re-ordering
    };
    struct InlineAt {
        int index = 0;
        int item = 0;  // position in sprites or glyphs
    };

    void EnsureStarted();
    void MakeSlots();
    void UpdateText();
    void ParseInlineTags(std::u32string& work);
    void ParseColorTags(std::u32string& work);
    void ShiftInlineIndexes(int from, int removed);
    void ApplyRightToLeft(std::u32string& work);
    void Measure();
    float MeasureIndex(int index, bool& plainSpace);  // also raises the line height
    void WrapFromTheRight(const Piece& line);
    // Breaks the one line in two when that stands larger than `fit`; returns the scale.
    float BreakInTwo(float fit);
    void Fill();
    void Place();
    Color ResolveSource(const ColorSource& s) const;
    Color32 SlotColor32(int slot, float a) const;
    void ApplyColors(float a);
    void ApplyInlineAlpha(float a, Color glyphColor);

    // Inline pictures and glyphs (LetterSpacerInline.cpp).
    void PrepareSprite(int n, std::string_view atlas, std::string_view texture);
    void PrepareGlyph(int n, std::string_view action);
    void HideUnusedInline(size_t spriteCount, size_t glyphCount);
    float SpriteWidth(int item) const;  // unscaled
    float GlyphAspect(int item) const;  // of the picture shown, 0 when none
    float GlyphWidth(int item) const;   // unscaled
    float GlyphHeight() const;          // unscaled
    bool GlyphPicturesChanged() const;  // since the last layout (another device, another key)
    void PlaceSprite(int item, Vec3 position, float scale);
    void PlaceGlyph(int item, Vec3 position, float scale);
    void SetSpriteAlpha(int item, float a);
    void SetGlyphColor(int item, Color c);
    // Measure of what stands at `index` before its character (unscaled), 0 when nothing does.
    float InlineMeasure(int index) const;
    bool HasInline(int index) const;
    float SpacingAfterInline() const { return useLetterSpacing_ + spaceSize * characterSize; }
    float GapAfter(int index) const;  // the letter spacing after the character at `index`
    float CharacterCentreY(int slot, float size) const;
    float CapitalCentreY(float size) const;

    static void EndOfFrame();

    bool started_ = false;
    bool registered_ = false;
    Font* oldFont_ = nullptr;
    int rasterEpoch_ = -1;
    std::u32string display_;
    std::u32string scratch_;
    std::vector<ColorSource> sources_;
    std::vector<int> visualMap_;
    std::vector<Piece> pieces_;
    std::vector<Piece> sourceLines_, rtlScratch_;
    std::vector<InlineAt> spriteAt_, glyphAt_;
    std::vector<GameObject*> spritePool_, glyphPool_;
    std::vector<float> glyphAspects_;  // as measured by the last layout
    float lineHeight_ = 0;
    float scale_ = 1;
    float useLetterSpacing_ = 0;
    float useOffset_ = 0;
    bool mirrored_ = false;
    bool brokenInTwo_ = false;  // the last layout broke its one line in two (twoLineScale)
    bool rightToLeft_ = false;  // laid out right to left: Arabic with an Arabic letter in it
    int layoutCount_ = 0;
};

}  // namespace pellix
