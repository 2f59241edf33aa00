/*
 * Hands out the design tables of controltable.h and checks at compile time that they agree with
 * each other. Each consteval check walks kControls, the stacking lists or kAccessible and calls
 * Require. A failed condition reaches DesignError, which has no definition, so the constant
 * evaluation fails and the static_assert stops the build, with the compiler's notes naming the
 * problem and the control. At run time the functions only return the tables as spans, and
 * ResolveFont fills in the default font.
 */
#include "design/controltable.h"

#include <cstddef>
#include <string_view>

namespace {

using namespace design;

constexpr std::array kSansSubstitutes{"Liberation Sans", "Arial", "Arimo", "Nimbus Sans"};
constexpr std::array kCourierSubstitutes{"Liberation Mono", "Courier New", "Cousine", "Nimbus Mono PS"};
constexpr std::array kSubstitutes{
    FontSubstitute{kSans, kSansSubstitutes},
    FontSubstitute{kCourier, kCourierSubstitutes},
};

// The tables are written by hand in several places that name the same controls; a slip in any
// of them stops the build here rather than showing as a missing or misplaced control.

consteval bool Same(const char* a, const char* b)
{
    // Compares the texts, not the pointers; two null names are equal and one null name is equal to
    // nothing.
    return a && b ? std::string_view(a) == std::string_view(b) : a == b;
}

// An index rather than a pointer: GCC's undefined-behaviour sanitizer makes a pointer's test
// against null no constant expression.
constexpr std::size_t kNoRow = kControls.size();

// Returns kNoRow when no row has the name.
consteval std::size_t RowOf(const char* name)
{
    std::size_t i = 0;
    while (i < kControls.size() && !Same(kControls[i].name, name)) {
        ++i;
    }
    return i;
}

consteval void Require(bool holds, const char* problem, const char* name)
{
    if (!holds) {
        DesignError(problem, name);
    }
}

// A container other than the window or Picture2 gets an empty list, so EachControlStackedOnce
// fails for each of its controls.
consteval std::span<const char* const> StackingOf(const char* container)
{
    if (!container) {
        return kWindowStacking;
    }
    if (Same(container, "Picture2")) {
        return kPicture2Stacking;
    }
    return {};
}

consteval bool ControlsFitTheirContainers()
{
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        const ControlRow& row = kControls[i];
        int innerWidth = kClientWidthTwips;
        int innerHeight = kClientHeightTwips;
        if (row.container) {
            // The builder places a control inside a container it has already made.
            const std::size_t container = RowOf(row.container);
            // The container must stand earlier in the table and be a picture box.
            Require(container < i && kControls[container].kind == ControlKind::PictureBox,
                    "container not a picture box above the row", row.name);
            // Picture2 is 7455 × 1395 twips with a sunken border, which leaves 7395 × 1335 inside;
            // Label5, 7395 wide at left 0, fits exactly.
            const int border = (kControls[container].flags & kSunkenBorder) ? 2 * kSunkenBorderTwips : 0;
            innerWidth = kControls[container].width - border;
            innerHeight = kControls[container].height - border;
        }
        Require(row.left >= 0 && row.top >= 0 && row.width > 0 && row.height > 0 &&
                    row.left + row.width <= innerWidth && row.top + row.height <= innerHeight,
                "rectangle leaves its container", row.name);
    }
    Require(kLine1.x1 >= 0 && kLine1.x2 <= kClientWidthTwips && kLine1.y1 >= 0 && kLine1.y2 <= kClientHeightTwips,
            "line leaves the client area", kLine1.name);
    return true;
}

consteval bool TabIndicesUnique()
{
    for (const ControlRow& row : kControls) {
        for (const ControlRow& other : kControls) {
            // Every pair is compared once in each order; only a row compared with itself is
            // skipped, by address.
            Require(&row == &other || row.tabIndex != other.tabIndex, "tab index shared", row.name);
        }
    }
    return true;
}

consteval bool EachControlStackedOnce()
{
    for (const ControlRow& row : kControls) {
        int times = 0;
        // A count of 0 means the control is missing from its list, and 2 or more means it is
        // listed twice.
        for (const char* name : StackingOf(row.container)) {
            times += Same(name, row.name) ? 1 : 0;
        }
        Require(times == 1, "not once in its container's stacking list", row.name);
    }
    return true;
}

consteval bool StackingNamesControls()
{
    for (const char* name : kWindowStacking) {
        // Together with EachControlStackedOnce, this makes each stacking list name exactly the
        // controls of its container.
        Require(RowOf(name) != kNoRow && !kControls[RowOf(name)].container,
                "stacked on the window but no control on it", name);
    }
    for (const char* name : kPicture2Stacking) {
        Require(RowOf(name) != kNoRow && Same(kControls[RowOf(name)].container, "Picture2"),
                "stacked in Picture2 but no control in it", name);
    }
    return true;
}

consteval bool AccessibleRowsNameControls()
{
    for (const AccessibleRow& row : kAccessible) {
        Require(RowOf(row.control) != kNoRow, "accessible name for no control", row.control);
        // A null label or describedBy means none and passes.
        Require(!row.label || RowOf(row.label) != kNoRow, "label that is no control", row.label);
        Require(!row.describedBy || RowOf(row.describedBy) != kNoRow, "description by no control", row.describedBy);
    }
    return true;
}

static_assert(ControlsFitTheirContainers());
static_assert(TabIndicesUnique());
static_assert(EachControlStackedOnce());
static_assert(StackingNamesControls());
static_assert(AccessibleRowsNameControls());

} // namespace

std::span<const ControlRow> ControlTable() { return kControls; }

ResolvedFont ResolveFont(const FontChoice& choice)
{
    // Only the family and size fall back to kDefaultFont; bold is always taken from the choice.
    // kDefault gives MS Sans Serif at 8.25 points, 8.25 × 96 / 72 + 0.5 = 11.5, so 11 pixels;
    // kCourier12 gives 16 pixels and fixedPitch.
    const FontChoice& f = choice.family ? choice : kDefaultFont;
    return {f.family, PointsToPixels(f.points), choice.bold, std::string_view(f.family) == kCourier};
}
std::span<const AccessibleRow> AccessibleNames() { return kAccessible; }
std::span<const FontSubstitute> FontSubstitutes() { return kSubstitutes; }
std::span<const char* const> StackingOnWindow() { return kWindowStacking; }
std::span<const char* const> StackingInPicture2() { return kPicture2Stacking; }
