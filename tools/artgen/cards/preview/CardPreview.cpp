// A development viewer for the card art: renders every card picture into contact sheets and
// composes whole cards (body, face frame, pupils, decorations, number) the way the game layers
// them, with every animation laid out as a strip of frames.
//
// Build by hand from tools/artgen/cards:
//   g++ -std=c++20 -O1 -Wall -Wextra preview/CardPreview.cpp *.cpp -o /tmp/cardpreview
//       $(pkg-config --cflags --libs cairo)     (one command line)
//   /tmp/cardpreview OUTDIR
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../CardArt.h"
#include "../CardItems.h"
#include "../CardKit.h"

using namespace artgen;
using namespace artgen::cards;

namespace {

// Owns the atlas of one look and renders its pictures on first use. byName_ points into the
// builder's own list, so no picture may be added once the constructor has finished.
class Gallery {
public:
    explicit Gallery(bool night) : builder_(night ? "pellixAtlasCardsNight" : "pellixAtlasCards") {
        AddCardPictures(builder_, night);
        // If a name occurs twice, the later picture wins here; main reports such names.
        for (const Picture& picture : builder_.pictures()) byName_[picture.name] = &picture;
    }
    ~Gallery() {
        for (auto& [name, surface] : cache_) cairo_surface_destroy(surface);
    }
    const AtlasBuilder& builder() const { return builder_; }
    bool Has(const std::string& name) const { return byName_.count(name) != 0; }

    // The picture at double density.
    cairo_surface_t* Get(const std::string& name) {
        // The cache keeps ownership of the surface, so callers must not destroy it. A name that is
        // not found is not cached and prints its message on every request.
        auto it = cache_.find(name);
        if (it != cache_.end()) return it->second;
        auto pic = byName_.find(name);
        if (pic == byName_.end()) {
            std::fprintf(stderr, "missing picture %s\n", name.c_str());
            return nullptr;
        }
        const Picture& p = *pic->second;
        // A new ARGB32 surface starts fully transparent, so whatever the drawing leaves untouched
        // stays see-through.
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width2x, p.height2x);
        cairo_t* cr = cairo_create(s);
        p.draw(cr, p.width2x, p.height2x);
        cairo_destroy(cr);
        cache_[name] = s;
        return s;
    }

    // Paints a picture centred on (x, y) in card units; `scaleX` < 0 mirrors it.
    void Paint(cairo_t* cr, const std::string& name, double x, double y, double alpha = 1,
               double scaleX = 1, const Color* tint = nullptr) {
        cairo_surface_t* s = Get(name);
        if (!s) return;
        const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // Stored pixels are at double density, so 0.5 brings them back to card units. The
        // picture's middle is at the origin here, so a negative scaleX mirrors it in place.
        cairo_scale(cr, 0.5 * scaleX, 0.5);
        cairo_translate(cr, -w / 2.0, -h / 2.0);
        if (tint) {
            // With a tint the picture serves only as a mask: its own colours are ignored, and so
            // is the tint's alpha. This suits the number pictures, which are drawn in white.
            cairo_set_source_rgba(cr, tint->r, tint->g, tint->b, alpha);
            cairo_mask_surface(cr, s, 0, 0);
        } else {
            cairo_set_source_surface(cr, s, 0, 0);
            cairo_paint_with_alpha(cr, alpha);
        }
        cairo_restore(cr);
    }

private:
    AtlasBuilder builder_;
    std::map<std::string, const Picture*> byName_;
    std::map<std::string, cairo_surface_t*> cache_;
};

// What to show on one card. plainValue counts only when rank is 0; face, gold and the look fields
// count only for the other ranks.
struct CardState {
    int rank = 1;  // 0: plain card
    int plainValue = 1;
    std::string face;  // face frame name
    std::string pupil = "normal";
    bool dead = false;
    bool gold = false;
    bool faceFlip = false;
    int look = 0;      // pupils looking: -1 left, 1 right, 0 none
    double lookP = 0;  // progress of the look animation
};

// Composes one card at the origin, in the order and at the places the face layout uses.
void DrawCard(cairo_t* cr, Gallery& g, const CardState& s, bool night) {
    const Palette pal = MakePalette(night);
    g.Paint(cr, s.dead ? "pellix_card_shadow_dead" : "pellix_card_shadow", 0, 0);
    if (s.rank == 0) {
        // A plain card is one picture with no separate face, pupils or number. A plainValue of 1
        // picks "A" and anything else "B".
        g.Paint(
            cr,
            std::string("pellix_rank") + (s.plainValue == 1 ? "A" : "B") + (s.dead ? "dead" : ""),
            0, 0);
        return;
    }
    const Character& c = CharacterOf(s.rank);
    const std::string body = BodyName(BodyOf(s.rank));
    g.Paint(cr, s.dead ? body + "_dead" : body, 0, 0);
    // Called twice, once before the face and once after the pupils, so z decides what covers what.
    // A z of exactly 0 counts as in front.
    auto items = [&](bool behind) {
        for (const ItemArt& item : ItemsList()) {
            if (item.rank != s.rank || (item.z > 0) != behind) continue;
            std::string name = item.name;
            if (s.dead) name += "_dead";
            if (!g.Has(name)) name = item.name;  // the night atlas falls back to day art
            g.Paint(cr, name, item.cx, item.cy);
        }
    };
    items(true);
    cairo_save(cr);
    cairo_translate(cr, 0, kFaceCy);
    // Face frames are stored at 0.8 size, so an 80 x 72 picture is scaled by 1.25 back to 100 x
    // 90. The restore below ends this before the full-size pictures are painted.
    cairo_scale(cr, 1 / kFaceStore, 1 / kFaceStore);
    g.Paint(cr, s.face, 0, 0, 1, s.faceFlip ? -1 : 1);
    cairo_restore(cr);
    const Color black{0, 0, 0, 1};
    const Color gold = pal.goldDeep;
    g.Paint(cr, "pellix_rank" + std::to_string(s.rank) + "_num", 0, NumberCy(s.rank), 1, 1,
            s.gold ? &gold : &black);
    std::string state = s.pupil;
    // The order is the priority: dead beats gold, gold beats the rank 4 blink, and the pupil named
    // in the state comes last.
    if (s.dead)
        state = "dead";
    else if (s.gold)
        state = "gold";
    else if (s.rank == 4)
        state = "blink";  // the 24 always keeps its eyes shut
    const std::string pupil = std::string("pellix_pupil_") + c.pupil + "_" + state;
    // the game's sideways look: eyes slide toward the card's edge and the far one fades
    const double sm = Smooth(std::clamp(3 * s.lookP, 0.0, 1.0));
    // The share of the way to the other eye's place that the trailing eye covers. With eyeX = 18
    // it goes from -18 to 0 at 0.5; rank 6, with eyeX = 21, stops at -10.5.
    const double g25 = s.rank == 6 ? 0.25 : 0.5;
    double lx = -c.eyeX, rx = c.eyeX, la = 1, ra = 1;
    // Full opacity until the eased progress reaches 0.95, then down to 0 at 1; at 0.975 it is one
    // half.
    auto fade = [](double v) { return std::clamp(1 - (v - 0.95) / 0.05, 0.0, 1.0); };
    if (s.look == 1) {
        // The card's edge is at 50, so the leading eye ends just inside it. Progress was tripled
        // before easing, so the move is over after a third of the animation.
        rx = Lerp(c.eyeX, 49, sm);
        ra = fade(sm);
        lx = Lerp(-c.eyeX, c.eyeX, sm * g25);
    } else if (s.look == -1) {
        lx = Lerp(-c.eyeX, -49, sm);
        la = fade(sm);
        rx = Lerp(c.eyeX, -c.eyeX, sm * g25);
    }
    // Pupils are placed on the card and not in the face frame, so the face centre is added: an
    // eyeY of 3 gives -21.
    const double py = kFaceCy + c.eyeY;
    g.Paint(cr, pupil, lx, py, la);
    g.Paint(cr, pupil, rx, py, ra);
    items(false);
}

// Fills the whole surface with one flat colour; the size arguments are not used.
void Checker(cairo_t* cr, int /*w*/, int /*h*/, Color bg) {
    cairo_set_source_rgb(cr, bg.r, bg.g, bg.b);
    cairo_paint(cr);
}

// (x, y) is the left end of the text's baseline, not its top corner.
void Label(cairo_t* cr, double x, double y, const std::string& text, Color c) {
    cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

void Contact(Gallery& g, bool night, const std::string& path) {
    const auto& pics = g.builder().pictures();
    const int cell = 110, cols = 24;
    // Rounds up so that a partly filled last row still gets its space: 25 pictures need 2 rows.
    const int rows = (static_cast<int>(pics.size()) + cols - 1) / cols;
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols * cell, rows * cell);
    cairo_t* cr = cairo_create(sheet);
    Checker(cr, cols * cell, rows * cell, night ? Hex(0x1C1F3D) : Hex(0xCFD9E0));
    for (size_t i = 0; i < pics.size(); ++i) {
        const double x = (i % cols) * cell + cell / 2.0, y = (i / cols) * cell + cell / 2.0;
        cairo_save(cr);
        cairo_translate(cr, x, y - 6);
        // Paint halves the stored pixels, hence the factor 2. A card body of 200 x 280 pixels is
        // limited by its height: 90 * 2 / 280, about 0.64. Small pictures are never enlarged.
        const double fit = std::min(1.0, std::min((cell - 8) * 2.0 / pics[i].width2x,
                                                  (cell - 20) * 2.0 / pics[i].height2x));
        cairo_scale(cr, fit, fit);
        g.Paint(cr, pics[i].name, 0, 0);
        cairo_restore(cr);
        std::string label = pics[i].name;
        if (label.rfind("pellix_", 0) == 0) label = label.substr(7);
        // The end of the name is kept because that is where the animation and frame number stand.
        if (label.size() > 18) label = label.substr(label.size() - 18);
        Label(cr, x - cell / 2.0 + 2, y + cell / 2.0 - 3, label,
              night ? Hex(0xF6EEDF) : Hex(0x3A4756));
    }
    cairo_surface_write_to_png(sheet, path.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(sheet);
}

// One rank per sheet row group: still looks on the left, then a strip per animation.
void Ranks(Gallery& g, bool night, const std::string& path, int fromRank, int toRank) {
    const int cw = 108, ch = 156;
    // Must hold the longest strip: the frame tables go up to 10 and the row of stills has 8 cards.
    const int cols = 12;
    // One row of stills plus one for each entry of `anims` below; a new animation needs this
    // raised.
    const int rowsPerRank = 6;
    const int ranks = toRank - fromRank + 1;
    const int w = cols * cw + 60, h = ranks * rowsPerRank * ch;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(sheet);
    const Color text = night ? Hex(0xF6EEDF) : Hex(0x3A4756);
    Checker(cr, w, h, night ? Hex(0x1C1F3D) : Hex(0xFDF6E9));
    for (int rank = fromRank; rank <= toRank; ++rank) {
        const int row0 = (rank - fromRank) * rowsPerRank;
        const std::string prefix = "ani_rank" + std::to_string(rank) + "_";
        // Leaves the context saved and moved to the cell's centre, so each call must be paired
        // with a cairo_restore. The 60 pixels on the left are the label margin.
        auto at = [&](int row, int col) {
            cairo_save(cr);
            cairo_translate(cr, 60 + col * cw + cw / 2.0, (row0 + row) * ch + ch / 2.0);
        };
        // row 0: idle, blink, gold, dead, look left/right still, plain cards
        CardState s;
        s.rank = rank;
        s.face = prefix + "idle";
        Label(cr, 4, row0 * ch + 20, "rank " + std::to_string(rank), text);
        std::vector<CardState> stills;
        stills.push_back(s);
        CardState b = s;
        b.pupil = "blink";
        stills.push_back(b);
        CardState gd = s;
        gd.gold = true;
        stills.push_back(gd);
        CardState d = s;
        d.dead = true;
        // The single picture is preferred where a rank has one, as rank 7 does along with its
        // frames. Ranks without it show their first dead frame.
        d.face = FramesOf(rank).deadSingle ? prefix + "dead" : prefix + "dead0001";
        stills.push_back(d);
        for (int v = 1; v <= 2; ++v) {
            CardState pl;
            pl.rank = 0;
            pl.plainValue = v;
            pl.face = "";
            stills.push_back(pl);
            CardState pd = pl;
            pd.dead = true;
            stills.push_back(pd);
        }
        for (size_t i = 0; i < stills.size(); ++i) {
            at(0, static_cast<int>(i));
            DrawCard(cr, g, stills[i], night);
            cairo_restore(cr);
        }
        const FrameCounts& n = FramesOf(rank);
        const struct {
            const char* name;
            int count;
        } anims[] = {{"smile", n.smile},
                     {"nextH", n.nextH},
                     {"nextV", n.nextV},
                     {"noise", n.noise},
                     {"dead", n.dead}};
        int row = 1;
        for (const auto& a : anims) {
            Label(cr, 4, (row0 + row) * ch + 20, a.name, text);
            // An animation with 0 frames leaves a labelled but empty row, so the rows line up
            // between sheets.
            for (int f = 0; f < a.count; ++f) {
                CardState fs = s;
                char num[16];
                std::snprintf(num, sizeof num, "%04d", f + 1);
                fs.face = prefix + a.name + num;
                if (std::string(a.name) == "nextH") {
                    fs.look = 1;
                    // Runs from 0 on the first frame to 1 on the last. A strip of one frame would
                    // divide by zero, so it shows the finished look.
                    fs.lookP = a.count > 1 ? static_cast<double>(f) / (a.count - 1) : 1;
                }
                if (std::string(a.name) == "dead") fs.dead = true;
                at(row, f);
                DrawCard(cr, g, fs, night);
                cairo_restore(cr);
            }
            ++row;
        }
    }
    cairo_surface_write_to_png(sheet, path.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(sheet);
}

// A board mock-up: cards 1, 2 and 3 .. 6144 in slots 84 x 120 apart, drawn at 0.8 scale.
void Board(Gallery& g, bool night, const std::string& path, double scale) {
    // One slot unit covers 2 / 0.8 * scale pixels, which is 1.5 at the scale of 0.6 used by main;
    // the sheet then comes out at about 544 x 760.
    const int w = static_cast<int>(4 * 84 * 2 * scale / 0.8 + 40);
    const int h = static_cast<int>(4 * 120 * 2 * scale / 0.8 + 40);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(sheet);
    Checker(cr, w, h, night ? Hex(0x2C3463) : Hex(0xC7D6DF));
    // The first six entries are plain values and the rest are ranks. The loop tells them apart by
    // index, so the split at 6 has to move with this list.
    const int values[16] = {1, 2, 1, 2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    cairo_scale(cr, 2.0 / 0.8 * scale, 2.0 / 0.8 * scale);
    for (int i = 0; i < 16; ++i) {
        const int x = i % 4, y = i / 4;
        cairo_save(cr);
        cairo_translate(cr, 10 + (x + 0.5) * 84, 10 + (y + 0.5) * 120);
        // A card takes up 80 x 112 of its 84 x 120 slot, which leaves narrow gaps between
        // neighbours.
        cairo_scale(cr, 0.8, 0.8);
        CardState s;
        if (i < 6) {
            s.rank = 0;
            s.plainValue = values[i];
            s.dead = i >= 4;
        } else {
            s.rank = values[i];
            s.face = "ani_rank" + std::to_string(s.rank) + "_idle";
            s.gold = s.rank == 12;
        }
        DrawCard(cr, g, s, night);
        cairo_restore(cr);
    }
    cairo_surface_write_to_png(sheet, path.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(sheet);
}

}  // namespace

// Writes a contact sheet, one sheet per rank and a board for each look. The output directory has
// to exist already, as nothing here creates it.
int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "/tmp";
    for (int night = 0; night <= 1; ++night) {
        // Lives for one pass of the loop, so the day surfaces are released before the night ones
        // are drawn.
        Gallery g(night != 0);
        std::set<std::string> names;
        bool oddSize = false;
        for (const Picture& p : g.builder().pictures()) {
            if (!names.insert(p.name).second) std::printf("duplicate %s\n", p.name.c_str());
            // An odd side has no whole-pixel half, so the picture's centre would fall inside a
            // pixel.
            if (p.width2x % 2 || p.height2x % 2) oddSize = true;
        }
        std::printf("%s: %zu pictures (%zu names)%s\n", g.builder().name().c_str(),
                    g.builder().pictures().size(), names.size(), oddSize ? " ODD SIZE" : "");
        const std::string tag = night ? "night" : "day";
        Contact(g, night != 0, out + "/contact_" + tag + ".png");
        for (int rank = 1; rank <= kRankCount; ++rank) {
            // Ranks can stack several ranks on one sheet; passing the same number twice gives
            // every rank its own file.
            Ranks(g, night != 0, out + "/rank" + std::to_string(rank) + "_" + tag + ".png", rank,
                  rank);
        }
        Board(g, night != 0, out + "/board_" + tag + ".png", 0.6);
    }
    return 0;
}
