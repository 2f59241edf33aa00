// The design of the window: every control with its kind, container, rectangle, tab index,
// text, font, colours and settings, written down the way the layout is drawn up, in twips
// (15 to a pixel at 96 dots per inch). Each edition turns it into its controls in one place.
#pragma once

#include "calc/run.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

enum class ControlKind { Label, TextBox, Button, CheckBox, VScrollBar, PictureBox };

enum class TextAlign { Left, Center, Right };

// Settings beyond kind, text, font and colours.
enum ControlFlag : std::uint32_t {
    kNone = 0,
    kMultiLine = 1u << 0,
    kReadOnly = 1u << 1,
    kVScrollAlways = 1u << 2, // a vertical scroll bar even while the text fits
    kSunkenBorder = 1u << 3,  // picture box with the standard 2-pixel sunken border
    kLongNumbers = 1u << 4,   // one-line box for numbers of any length, 200,000 digits and more
};

struct FontChoice {
    const char* family = nullptr; // nullptr: the window's default font
    double points = 0;
    bool bold = false;
};

// A colour written #RRGGBB, or nullptr for the platform's system colour.
using Colour = const char*;

struct ControlRow {
    const char* name;
    ControlKind kind;
    const char* container;        // nullptr: the window's client area
    int left, top, width, height; // twips, relative to the container's inner area
    int tabIndex;
    const char* text;
    FontChoice font;
    Colour background;
    Colour foreground;
    TextAlign align;
    std::uint32_t flags;
};

inline constexpr int kTwipsPerPixel = 15;
inline constexpr double kDesignDpi = 96.0;

inline constexpr const char* kWindowTitle = "Dreiecke mit dem Umfang n und ganzzahligen Seitenlängen";
inline constexpr int kClientWidthTwips = 7755;
inline constexpr int kClientHeightTwips = 8085;
inline constexpr FontChoice kDefaultFont{"MS Sans Serif", 8.25, false};
inline constexpr const char* kMenuCommandName = "cmdinfo";
inline constexpr const char* kMenuCommandText = "Information";

struct LineRow {
    const char* name;
    int x1, y1, x2, y2; // twips on the client area
};
inline constexpr LineRow kLine1{"Line1", 180, 6480, 7560, 6480};

// The picture box's sunken border, on each side.
inline constexpr int kSunkenBorderTwips = 30;

std::span<const ControlRow> ControlTable();

// What a screen reader says for each control that takes the focus, in German like its captions;
// a label standing beside a box names it and is tied to it as its buddy.
struct AccessibleRow {
    const char* control;
    const char* name;
    const char* label;       // nullptr: no label beside it
    const char* describedBy; // a label whose text explains it, or nullptr
};
std::span<const AccessibleRow> AccessibleNames();

// A font as every edition draws it: the window's default where a row names none, the size in
// pixels at 96 dots per inch, and whether the family is the fixed-pitch one the report columns
// line up in.
struct ResolvedFont {
    const char* family;
    int pixels;
    bool bold;
    bool fixedPitch;
};
ResolvedFont ResolveFont(const FontChoice& choice);

// The report boxes' line spacing, in pixels: what the desktop's fixed-pitch face (Liberation
// Mono at 16 pixels) spaces its lines by. The desktop window takes it from its font; the page
// sets it, since browsers space the lines of one font differently and would show the list box
// with another number of lines.
inline constexpr int kReportLinePixels = 18;

// Families of the same metrics, in the order tried, for a design family the machine lacks;
// generic fallbacks (DejaVu Sans among them) are too wide for the captions.
struct FontSubstitute {
    const char* family;
    std::span<const char* const> candidates;
};
std::span<const FontSubstitute> FontSubstitutes();

// Front to back, per container; labels always lie behind the controls that are windows.
std::span<const char* const> StackingOnWindow();
std::span<const char* const> StackingInPicture2();

inline constexpr int TwipsToPixels(int twips) { return twips / kTwipsPerPixel; }
inline constexpr int PointsToPixels(double points) { return static_cast<int>(points * kDesignDpi / 72.0 + 0.5); }

// The tables themselves, here rather than in the source so that a name the code uses is checked
// against them when it is compiled (ControlName); controltable.cpp checks them against each
// other the same way.
namespace design {

inline constexpr const char* kSans = "MS Sans Serif";
inline constexpr const char* kCourier = "Courier";

inline constexpr FontChoice kSans135{kSans, 13.5, false};
inline constexpr FontChoice kSans975{kSans, 9.75, false};
inline constexpr FontChoice kSans24{kSans, 24, false};
inline constexpr FontChoice kCourier12{kCourier, 12, false};
inline constexpr FontChoice kDefault{};

using K = ControlKind;
using A = TextAlign;

// Aligned in columns by hand, as the design's own tables are.
// clang-format off
inline constexpr std::array kControls{
//  name         kind           container   left   top  width height tab  text
    ControlRow{"Label1(0)", K::Label,      nullptr,   180,  180, 2715,  495,  0, "Startzahl n angeben:",
                kSans135, nullptr, "#0000C0", A::Left, kNone},
    ControlRow{"txtN(0)",   K::TextBox,    nullptr,  3120,  180,  915,  435,  1, "3",
                kSans135, "#FFFF00", "#000000", A::Right, kLongNumbers},
    ControlRow{"Command1",  K::Button,     nullptr,   180, 1140, 3855,  435,  2, "Start",
                kSans135, "#FFFF00", nullptr, A::Center, kNone},
    ControlRow{"Text2",     K::TextBox,    nullptr,   180, 1620, 3855, 3675,  3, kListHeader,
                kCourier12, nullptr, nullptr, A::Left, kMultiLine | kVScrollAlways},
    ControlRow{"Text1",     K::TextBox,    nullptr,  4260,  600, 3375, 4095,  4, kTableHeader,
                kCourier12, "#C0FFFF", nullptr, A::Left, kMultiLine},
    ControlRow{"Label2",    K::Label,      nullptr,   180, 5460, 7455,  495,  5, "Geduld, die Rechnung läuft!",
                kSans135, "#FFFF00", "#000080", A::Center, kNone},
    ControlRow{"Command2",  K::Button,     nullptr,  4320, 4800, 3315,  495,  6, "Ende",
                kSans135, "#FFFF00", nullptr, A::Center, kNone},
    ControlRow{"Label3",    K::Label,      nullptr,   180, 5460, 7455,  495,  7, "Dreieckspartitionen von n bis n+9",
                kSans135, "#8080FF", "#000080", A::Center, kNone},
    ControlRow{"Check1",    K::CheckBox,   nullptr,   240,  720, 3795,  315,  8, "entartete Dreiecke mitzählen",
                kSans975, nullptr, nullptr, A::Left, kNone},
    ControlRow{"VScroll1",  K::VScrollBar, nullptr,  2880,  180,  255,  435,  9, "",
                kDefault, nullptr, nullptr, A::Left, kNone},
    ControlRow{"Label4",    K::Label,      nullptr,   180, 6060, 7455,  255, 10,
                "*   ges: Gesamtzahl, davon aab: gleichschenklig, aaa: gleichseitig, ent: entartet",
                kSans975, nullptr, nullptr, A::Left, kNone},
    ControlRow{"Text3",     K::TextBox,    nullptr,  4260,  180, 3375,  375, 11, "    Anzahl der Dreiecke für n",
                FontChoice{kSans, 9.75, true}, "#C0FFFF", nullptr, A::Left, kReadOnly},
    ControlRow{"Picture1",  K::PictureBox, nullptr,  4440,  960, 2955,   15, 12, "",
                kDefault, "#000080", nullptr, A::Left, kNone},
    ControlRow{"Picture2",  K::PictureBox, nullptr,   180, 6600, 7455, 1395, 13, "",
                kDefault, "#0000C0", nullptr, A::Left, kSunkenBorder},
    ControlRow{"Label5",    K::Label,      "Picture2",  0,    0, 7395,  255, 14,
                "Berechnung mit einer Formel; keine Größenbeschränkung für n",
                kDefault, "#0000FF", "#FFFFFF", A::Center, kNone},
    ControlRow{"Label6",    K::Label,      "Picture2", 1200, 480,  735,  675, 15, "A(",
                kSans24, "#0000C0", "#FFFFFF", A::Left, kNone},
    ControlRow{"Text4",     K::TextBox,    "Picture2", 1680, 600,  855,  375, 16, "333",
                kSans135, "#FFFFFF", "#000000", A::Center, kLongNumbers},
    ControlRow{"Label7",    K::Label,      "Picture2", 2580, 480,  255,  675, 17, ") ",
                kSans24, "#0000C0", "#FFFFFF", A::Left, kNone},
    ControlRow{"Command3",  K::Button,     "Picture2", 2880, 660,  795,  300, 18, "=",
                kSans135, nullptr, nullptr, A::Center, kNone},
    ControlRow{"Text5",     K::TextBox,    "Picture2", 3900, 540, 2295,  495, 19, "",
                kSans135, nullptr, nullptr, A::Center, kLongNumbers},
};

inline constexpr std::array kAccessible{
//  control          name                                   label        described by
    AccessibleRow{"txtN(0)",  "Startzahl n",                          "Label1(0)", nullptr},
    AccessibleRow{"Command1", "Start",                                nullptr,     nullptr},
    AccessibleRow{"Text2",    "Dreiecke",                             nullptr,     nullptr},
    AccessibleRow{"Text1",    "Anzahl der Dreiecke für n",            nullptr,     "Label4"},
    AccessibleRow{"Command2", "Ende",                                 nullptr,     nullptr},
    AccessibleRow{"Check1",   "entartete Dreiecke mitzählen",         nullptr,     nullptr},
    AccessibleRow{"VScroll1", "Startzahl in Zehnerschritten",         nullptr,     nullptr},
    AccessibleRow{"Text3",    "Überschrift der Tabelle",              nullptr,     nullptr},
    AccessibleRow{"Picture1", "Trennlinie",                           nullptr,     nullptr},
    AccessibleRow{"Picture2", "Berechnung mit einer Formel; keine Größenbeschränkung für n", nullptr, nullptr},
    AccessibleRow{"Text4",    "n",                                    "Label6",    nullptr},
    AccessibleRow{"Command3", "Anzahl berechnen",                     nullptr,     nullptr},
    AccessibleRow{"Text5",    "Anzahl",                               nullptr,     nullptr},
};

inline constexpr std::array kWindowStacking{
    "Picture2", "Picture1", "Text3", "VScroll1", "Check1", "Command2", "Text1", "Text2", "Command1", "txtN(0)",
    "Label4", "Label2", "Label1(0)", "Label3",
};
inline constexpr std::array kPicture2Stacking{"Text5", "Command3", "Text4", "Label7", "Label6", "Label5"};
// clang-format on

} // namespace design

// Never defined: a check that reaches it stops the build, and the compiler's notes say which
// check and which name.
void DesignError(const char* problem, std::string_view name);

// A control's name as the code writes it, checked against the table when it is compiled.
consteval const char* ControlName(std::string_view name)
{
    for (const ControlRow& row : design::kControls) {
        if (name == row.name) {
            return row.name;
        }
    }
    DesignError("no control of that name in the table", name);
    return nullptr;
}
