#pragma once
// Interface icons, each drawn in a 100 x 100 box (y down) with the given inks.
#include <cairo.h>

#include "ArtPalette.h"

namespace artgen {

struct Ink {
    Color main;    // the icon's line colour
    Color accent;  // coloured parts
    Color warn;    // the "off" slash
    Color face;    // the surface beneath (used to cut gaps)
    Color gold;
};

void IconNote(cairo_t* cr, const Ink& ink);
void IconSpeaker(cairo_t* cr, const Ink& ink, bool on);
void IconBack(cairo_t* cr, const Ink& ink);
void IconBattery(cairo_t* cr, const Ink& ink, bool on);
void IconFullscreen(cairo_t* cr, const Ink& ink, bool on);
void IconBoost(cairo_t* cr, const Ink& ink);
void IconFlag(cairo_t* cr, const Ink& ink);
void IconStar(cairo_t* cr, const Ink& ink);
void IconTrophy(cairo_t* cr, const Ink& ink);
void IconController(cairo_t* cr, const Ink& ink);
void IconFriends(cairo_t* cr, const Ink& ink);
void IconBag(cairo_t* cr, const Ink& ink);
void IconMenu(cairo_t* cr, const Ink& ink);
void IconHeadphones(cairo_t* cr, const Ink& ink);
void IconMoon(cairo_t* cr, const Ink& ink);
void IconSun(cairo_t* cr, const Ink& ink);
void IconPower(cairo_t* cr, const Ink& ink);
void IconRetry(cairo_t* cr, const Ink& ink);
void IconMedal(cairo_t* cr, const Ink& ink);
void IconShare(cairo_t* cr, const Ink& ink);
void IconPalette(cairo_t* cr, const Ink& ink);
void IconChart(cairo_t* cr, const Ink& ink);
void IconPhoneBar(cairo_t* cr, const Ink& ink, bool on);
void IconQuestion(cairo_t* cr, const Ink& ink);
void IconBird(cairo_t* cr, const Ink& ink);
void IconGlobe(cairo_t* cr, const Ink& ink);
void IconJar(cairo_t* cr, const Ink& ink);
void IconRecord(cairo_t* cr, const Ink& ink);

// A diagonal slash across the icon, cut out of it with the face colour.
void OffSlash(cairo_t* cr, const Ink& ink);

// Filled star polygon.
void StarPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points,
              double rotation);

}  // namespace artgen
