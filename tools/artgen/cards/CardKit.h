#pragma once
// Shared pieces of the card drawings: the card geometry, the colours of both looks, the cast of
// characters (one per rank) and small Cairo helpers.
//
// Every picture is drawn in card units: one unit is one pixel of the normal-density atlas and one
// world unit of the game. Drawing functions work with the origin at the picture's centre and y
// pointing down (Cairo's convention); the layout notes give positions with y up, as the game uses.
#include <cairo.h>

#include <functional>
#include <string>

#include "../ArtAtlas.h"
#include "../ArtPalette.h"

namespace artgen::cards {

// The card: 100 x 140 units, the lower 9 units are the visible edge under the face.
constexpr int kCardW = 100;
constexpr int kCardH = 140;
constexpr double kCardRadius = 14;
constexpr double kBandH = 9;

// Face frames cover 100 x 90 units, centred 24 units above the card's centre. There are hundreds
// of them, so they are stored at 0.8 of the card's density to fit one atlas image; the face
// layout scales the face sprite by 1.25 to bring them back to card size.
constexpr int kFaceW = 100;
constexpr int kFaceH = 90;
constexpr double kFaceStore = 0.8;
constexpr double kFaceCy = -24;  // Cairo y of the face centre on the card

// The number sits on the lower part of the card (a little lower under a bow tie or a beard).
constexpr double kNumCy = 37;
double NumberCy(int rank);

// Pupil pictures share one square box so that every pupil centres on its layout point.
constexpr int kPupilBox = 28;

constexpr int kRankCount = 12;

enum class Head { Round, Bean, Squircle, Cloud, Egg, Cat, Tall };
enum class Extra {
    None,
    Sprout,
    Freckles,
    Tuft,
    Sleepy,
    Antennae,
    Whiskers,
    Swoop,
    Bangs,
    Mustache,
    Smirk,
    WiseBrows,
    Royal
};
enum class Mouth { Smile, Cat };

struct Character {
    int rank;
    int value;
    const char* pupil;  // half, large, medium, semi, spider or tiny
    Color head;         // day colour of the head
    Color headNight;    // night colour of the head
    Head shape;
    double headW, headH;  // size of the head inside the face frame
    double headY;         // head centre in face coordinates
    double eyeX, eyeY;    // pupils at (+-eyeX, eyeY) in face coordinates
    double mouthY, mouthW;
    Mouth mouth;
    bool brows;
    double browTilt;  // > 0: inner ends low (stern), < 0: worried
    Extra extra;
};

const Character& CharacterOf(int rank);  // rank 1 .. 12

// Frames of every face animation of a rank; dead == 0 means the rank has no dead animation.
struct FrameCounts {
    int dead, nextH, nextV, noise, smile;
    bool deadSingle;  // the rank also has the single picture "ani_rankN_dead"
};
const FrameCounts& FramesOf(int rank);

// One look of the cards.
struct Palette {
    bool night = false;
    Look ui;        // the interface look the cards sit in
    Color surface;  // the face of a card of 3 and up
    Color surfaceDead;
    Color band;  // the visible card edge
    Color bandDead;
    Color outline;
    Color ink;  // mouths, brows
    Color inkDead;
    Color mouthInside;
    Color tongue;
    Color blush;
    Color pupil;
    Color glint;
    Color gold, goldDeep, goldLight;
    Color deadGrey;  // what dead colours fade towards
    Color rim;       // warm rim light on night heads
    Color shadow;
    Color skin, skinEdge;  // hug arms
};
Palette MakePalette(bool night);

// Colour helpers.
Color Lighten(Color c, double t);
Color Darken(Color c, double t);
Color Deaden(const Palette& p, Color c);  // the greyed version of a colour
void Source(cairo_t* cr, Color c);
void Source(cairo_t* cr, Color c, double alpha);

// Path helpers (they add to the current path).
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double angle);
void FillStroke(cairo_t* cr, Color fill, Color line, double width);

// Easing.
double Clamp01(double t);
double Smooth(double t);  // smoothstep, ease in and out
double Lerp(double a, double b, double t);
double Bell(double t);  // 0 -> 1 -> 0 with zero speed at both ends

// Registers a picture of w x h card units, drawn at double density with the origin at its centre.
// With `store` < 1 the picture is kept smaller (w * store by h * store units, which must be whole)
// and the game scales its sprite by 1 / store.
using LocalDraw = std::function<void(cairo_t* cr)>;
void AddLocal(AtlasBuilder& builder, std::string name, int w, int h, LocalDraw draw,
              double store = 1.0);

// Draws a row of rounded digits, centred on (cx, cy), digits `height` tall.
void DrawDigits(cairo_t* cr, const std::string& digits, double cx, double cy, double height,
                Color color);
double DigitsWidth(const std::string& digits, double height);

// The card body and the face frame, also used by the icon and the preview.
enum class BodyKind { Ranks123, Ranks456, Ranks78, Rank9, Rank10, Rank11, Rank12 };
BodyKind BodyOf(int rank);
const char* BodyName(BodyKind kind);
void DrawBody(cairo_t* cr, const Palette& p, BodyKind kind, bool dead);

struct FacePose {
    double smile = 0.35;    // -1 frown .. 1 grin
    double open = 0;        // 0 closed .. 1 wide open
    double round = 0;       // how much an open mouth rounds into an "o"
    double dx = 0, dy = 0;  // shift of the features (looking)
    double brow = 0;        // brows raised (> 0) or lowered
    double cheek = 0;       // extra blush
    double squash = 0;      // > 0 widens the head a little
    double droop = 0;       // antennae, leaves and such sag
    double sway = 0;        // decorations lean sideways
};
void DrawFace(cairo_t* cr, const Palette& p, const Character& c, const FacePose& pose, bool dead);
FacePose RestPose(const Character& c);
FacePose DeadPose(const Character& c);
// The open pupils of a character, at its eyes in face coordinates.
void DrawEyes(cairo_t* cr, const Palette& p, const Character& c);
// A whole card of `rank` as the board shows it at rest (body, face, pupils, number), in card
// units around the origin; `joy` widens the smile (the finale's cards are delighted).
void DrawWholeCard(cairo_t* cr, const Palette& p, int rank, double joy);

// Topic registrations.
void AddBodies(AtlasBuilder& builder, const Palette& p);
void AddFaces(AtlasBuilder& builder, const Palette& p);
void AddPupils(AtlasBuilder& builder, const Palette& p);
void AddNumbers(AtlasBuilder& builder, const Palette& p);
void AddItems(AtlasBuilder& builder, const Palette& p);
void AddExtras(AtlasBuilder& builder, const Palette& p);

// The pose of frame `frame` (0-based) of `count` frames of an animation.
FacePose AnimationPose(const Character& c, const std::string& animation, int frame, int count);

}  // namespace artgen::cards
