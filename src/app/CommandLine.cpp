/*
 * Turns the argument list into a CommandLineOptions and holds the help text, from which the manual
 * page is made as well. ParseCommandLine walks the arguments once from left to right, fills in the
 * options as it goes, and stops at the first argument it cannot accept. Several values are stored
 * even when their check fails, so a caller must look at the error before using the options.
 * ManPage reads HelpText back line by line and tells headings, options and descriptions apart by
 * colon and indentation, so a change to the layout of one has to be matched in the other.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace pellix {
namespace {
// The whole text must be one number: from_chars stops at the first foreign character, so "12x"
// leaves p short of the end and fails, as do an empty text, a leading space and a plus sign. On
// failure `out` keeps its old value.
bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}
// stof throws when it finds no number or one out of a float's range, and the catch turns that into
// a plain false. It also accepts "nan" and "inf", and NaN would slip past both range comparisons,
// hence the isfinite test. Trailing text shows in `used`: for "1.5s" it is 3 against a size of 4.
bool ParseFloat(const std::string& s, float lo, float hi, float& out) {
    try {
        size_t used = 0;
        float v = std::stof(s, &used);
        if (used != s.size() || !std::isfinite(v) || v < lo || v > hi) return false;
        out = v;
        return true;
    } catch (...) {
        return false;
    }
}
}  // namespace

std::string HelpText() {
    // Words within an option must stay one space apart, because ManPage takes the first double
    // space after the indent as the end of the option.
    return "Usage: pellix [options]\n"
           "\n"
           "Pellix: slide the cards, merge 1 and 2 into 3 and equal cards into their double.\n"
           "\n"
           "Window:\n"
           "  --size WxH            window (or headless frame) size in pixels\n"
           "  --fullscreen          start in full screen (F11 or Alt+Enter toggles it)\n"
           "  --no-vsync            do not wait for the display; frames are capped instead\n"
           "  --renderer auto|gl|software\n"
           "                        how a window draws: auto (default) takes the GPU's GL unless\n"
           "                        its driver draws on the CPU (llvmpipe...), then our own\n"
           "                        software drawing; SDL_RENDER_DRIVER, when set, decides first\n"
           "  --dpi N               dots per inch of the screen, instead of what the system says\n"
           "  --lang CODE           language (en, ar, pt-BR, zh-CN, zh-TW, nl, fr, de, it, ja, "
           "ko,\n"
           "                        ru, es, sv), instead of the system's\n"
           "  --palette day|night   start in the day or night look (and keep it as the choice)\n"
           "Data:\n"
           "  --data-dir DIR        player data folder (default $XDG_DATA_HOME/pellix)\n"
           "  --service-dir DIR     local online service folder (default "
           "$XDG_DATA_HOME/pellix-service)\n"
           "  --player NAME         sign in to the service folder as NAME (made when missing)\n"
           "                        without the sign-in screen, as a device set up for it\n"
           "  --sign-in-screen      ask on the sign-in screen in scripted and headless runs too\n"
           "                        (they otherwise sign in as the device's or folder's player)\n"
           "  --tutorial-done       mark the tutorial completed (a fresh folder opens on the "
           "title)\n"
           "Automation (also without --headless):\n"
           "  --headless            no window, no sound device: software drawing offscreen\n"
           "  --frames N            run N frames, then quit\n"
           "  --dt SECONDS          fixed frame step (default 1/60 headless or with a script)\n"
           "  --realtime            frames take wall-clock steps, also headless or with a script\n"
           "  --seed N              seed the random generator, for repeatable runs\n"
           "  --screenshot FILE[@FRAME]\n"
           "                        write a PNG of the frame (default: the last one); repeatable\n"
           "  --script FILE         timed input and queries, see docs/SCRIPTING.md; FILE - reads\n"
           "                        standard input as it arrives, for a program that plays\n"
           "  --audio-out FILE.wav  record the exact mix of the run (16-bit stereo, 48 kHz)\n"
           "  --gallery atlas NAME [day|night] [TEXT]\n"
           "                        every picture of an atlas (names containing TEXT)\n"
           "  --gallery cards [board] [night]\n"
           "                        every card with its animations, or boards of all ranks\n"
           "  --gallery text [CODE] [night]\n"
           "                        sample texts in every language, or in one\n"
           "  --gallery engine      quads drawn, tinted and moved by the engine alone\n"
           "Other:\n"
           "  --log-level LEVEL     lowest level shown on stderr: debug, info, warn (default)\n"
           "                        or error; DATA-DIR/pellix.log keeps every level\n"
           "  --renderer-probe      print the renderer and GL driver a window would get, and quit\n"
           "                        (a window asks a copy of itself, so the driver stays out)\n"
           "  --help                this text\n"
           "  --man                 this text as a manual page (roff, section 6)\n"
           "  --version             the version\n";
}

namespace {
// Text for roff: hyphens as minus signs (so options can be searched and copied), backslashes
// doubled, and a line that would start with a control character kept as text.
std::string RoffText(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // Roff looks for control characters at the start of a line, so testing the first character is
    // enough as long as the text is a single line. This comes after the loop so that the backslash
    // of the zero-width \& is not doubled itself.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    return out;
}
}  // namespace

// The help text's layout: a usage line, the description, then "Section:" lines each followed by
// options ("  --name ARGS" and the description from column kHelpColumn, continued on lines
// indented that far).
std::string ManPage(const std::string& version) {
    // Counted from 0: "  --size WxH" fills columns 0 to 11 and twelve spaces follow, so its
    // description begins at index 24.
    constexpr size_t kHelpColumn = 24;
    std::istringstream help(HelpText());
    std::ostringstream man;
    man << ".TH PELLIX 6 \"\" \"Pellix " << RoffText(version) << "\" \"Games\"\n"
        << ".SH NAME\npellix \\- a puzzle of sliding, merging number cards\n"
        << ".SH SYNOPSIS\n.B pellix\n[options]\n";
    std::string line;
    bool inOptions = false, described = false;
    while (std::getline(help, line)) {
        // The usage line is dropped because the SYNOPSIS above stands in for it. Skipping empty
        // lines here also keeps line[0] and line.back() below valid.
        if (line.empty() || line.rfind("Usage:", 0) == 0) continue;
        // A heading has no indent and ends in a colon, so "Window:" becomes the subsection
        // "Window". The description line has a colon too, but not at its end, and stays text. The
        // first heading closes the description and opens OPTIONS.
        if (line[0] != ' ' && line.back() == ':') {
            if (!inOptions) man << ".SH OPTIONS\n";
            inOptions = true;
            man << ".SS " << RoffText(line.substr(0, line.size() - 1)) << "\n";
        } else if (!inOptions) {
            if (!described) man << ".SH DESCRIPTION\n";
            described = true;
            man << RoffText(line) << "\n";
        } else if (line.rfind("  -", 0) == 0) {
            // A long option line holds only the option; its description starts on the next.
            const size_t gap = line.find("  ", 2);
            // substr takes a length, so the two columns of indent come off the gap: for "  --size
            // WxH" the gap is at 12 and 10 characters are kept. With no gap, npos as the length
            // takes the rest of the line.
            man << ".TP\n.B " << RoffText(line.substr(2, gap == std::string::npos ? gap : gap - 2))
                << "\n";
            if (gap != std::string::npos && line.size() > kHelpColumn)
                man << RoffText(line.substr(kHelpColumn)) << "\n";
        } else {
            // The indent is stripped because roff breaks the line at leading spaces; without them
            // the continuation flows on from the description before it.
            const size_t start = line.find_first_not_of(' ');
            if (start != std::string::npos) man << RoffText(line.substr(start)) << "\n";
        }
    }
    // This section is written by hand, not taken from the help text, so a new default folder in
    // HelpText has to be entered here too.
    man << ".SH FILES\n.TP\n.I $XDG_DATA_HOME/pellix\n"
        << "the player's data: progress, options, pellix.log\n";
    return man.str();
}

// The first element is already read as an option, so the program name must not be in `args`. A
// repeated option overwrites its earlier value, while --screenshot and --gallery add to their
// lists.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    auto& o = r.options;
    // Moves the loop's own index onto the value, so the loop then steps past it. Whatever comes
    // next is taken, even another option: "--lang --help" asks for the language "--help". The
    // pointer refers into `args`, and null means that the error is already set.
    auto need = [&](size_t& i, const std::string& opt) -> const std::string* {
        if (i + 1 >= args.size()) {
            r.error = opt + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    for (size_t i = 0; i < args.size() && r.error.empty(); ++i) {
        const std::string& a = args[i];
        const std::string* v = nullptr;
        long long n = 0;
        if (a == "--man")
            o.man = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--no-vsync")
            o.vsync = false;
        else if (a == "--renderer") {
            // The break leaves the argument loop, since the chain of ifs is no switch.
            if (!(v = need(i, a))) break;
            if (!ParseRendererSetting(*v, o.renderer))
                r.error = "--renderer wants auto, gl or software";
        } else if (a == "--renderer-probe")
            o.rendererProbe = true;
        else if (a == "--size") {
            if (!(v = need(i, a))) break;
            // "720x1280" splits at index 3 into "720" and "1280". A second x, as in "720x1280x2",
            // stays in the height and makes it fail to parse.
            const size_t x = v->find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !ParseInt(v->substr(0, x), 64, 16384, w) ||
                !ParseInt(v->substr(x + 1), 64, 16384, h))
                r.error = "--size wants WIDTHxHEIGHT, each 64 to 16384, such as 720x1280";
            o.width = int(w);
            o.height = int(h);
        } else if (a == "--dpi") {
            if (!(v = need(i, a))) break;
            // The lower bound also keeps a given value apart from 0, which stands for asking the
            // system.
            if (!ParseFloat(*v, 10, 2000, o.dpi)) r.error = "--dpi wants a number from 10 to 2000";
        } else if (a == "--lang") {
            if (!(v = need(i, a))) break;
            // Just the length is judged here; whether the language exists is not looked up.
            if (v->empty() || v->size() > 16)
                r.error = "--lang wants a language code such as en or pt-BR";
            o.lang = *v;
        } else if (a == "--palette") {
            if (!(v = need(i, a))) break;
            if (*v != "day" && *v != "night") r.error = "--palette wants day or night";
            o.palette = *v;
        } else if (a == "--audio-out") {
            if (!(v = need(i, a))) break;
            if (v->empty()) r.error = "--audio-out wants a file name";
            o.audioOut = *v;
        } else if (a == "--log-level") {
            if (!(v = need(i, a))) break;
            if (!Log::ParseLevel(*v, o.logLevel))
                r.error = "--log-level wants debug, info, warn or error";
        } else if (a == "--tutorial-done") {
            o.tutorialDone = true;
        } else if (a == "--data-dir") {
            if (!(v = need(i, a))) break;
            o.dataDir = *v;
        } else if (a == "--service-dir") {
            if (!(v = need(i, a))) break;
            o.serviceDir = *v;
        } else if (a == "--sign-in-screen") {
            o.signInScreen = true;
        } else if (a == "--player") {
            if (!(v = need(i, a))) break;
            o.player = *v;
        } else if (a == "--frames") {
            if (!(v = need(i, a))) break;
            // The upper bound lets the cast to int below keep the value, and the lower one keeps
            // it apart from the default of -1.
            if (!ParseInt(*v, 1, 100000000, n))
                r.error = "--frames wants a whole number of at least 1";
            o.frames = int(n);
        } else if (a == "--dt") {
            if (!(v = need(i, a))) break;
            if (!ParseFloat(*v, 0.0001f, 1.0f, o.dt))
                r.error = "--dt wants seconds from 0.0001 to 1";
        } else if (a == "--realtime")
            o.realtime = true;
        else if (a == "--seed") {
            if (!(v = need(i, a))) break;
            if (!ParseInt(*v, 0, INT64_MAX, n))
                r.error = "--seed wants a whole number of at least 0";
            // Zero is a valid seed, so a flag of its own has to tell "--seed 0" from no seed at
            // all.
            o.hasSeed = true;
            o.seed = static_cast<unsigned long long>(n);
        } else if (a == "--screenshot") {
            if (!(v = need(i, a))) break;
            ScreenshotRequest s;
            // FILE@FRAME when what follows the last @ is a frame number; otherwise the whole
            // text is the file name (names may hold an @).
            const size_t at = v->rfind('@');
            s.file = *v;
            if (at != std::string::npos && at + 1 < v->size() &&
                v->find_first_not_of("0123456789", at + 1) == std::string::npos) {
                // Digits too large for a frame number are an error and do not fall back to being
                // part of the name.
                if (!ParseInt(v->substr(at + 1), 0, 100000000, n)) {
                    r.error = "--screenshot wants FILE or FILE@FRAME with a frame number";
                    break;
                }
                s.file = v->substr(0, at);
                s.frame = int(n);
            }
            // Reached with "@5", where nothing is left before the @, or with an empty value.
            if (s.file.empty()) r.error = "--screenshot needs a file name";
            o.screenshots.push_back(s);
        } else if (a == "--script") {
            if (!(v = need(i, a))) break;
            o.script = *v;
        } else if (a == "--gallery") {
            if (!(v = need(i, a))) break;
            o.gallery.push_back(*v);
            // Takes words up to the next one that starts with two dashes, so "--gallery cards
            // board --frames 3" yields "cards" and "board". A word with a single dash, such as -h,
            // is taken as well.
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0)
                o.gallery.push_back(args[++i]);
        } else {
            r.error = "unknown option '" + a + "' (see --help)";
        }
    }
    // Checked after the loop so that the order of the two options does not matter. A dt above 0
    // means that --dt was given, since ParseFloat refuses 0 for it.
    if (r.error.empty() && o.realtime && o.dt > 0)
        r.error = "--realtime and --dt contradict each other: choose one";
    return r;
}

}  // namespace pellix
