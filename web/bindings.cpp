// The web page's side of the compiled library. The page calls in through the exported handlers
// below and nothing else (plain functions of whole numbers); the library calls out through the
// window operations the page hands over, on the page's controls. The page's script draws and
// forwards; every decision is made in design/ or calc/, as on the desktop.
#include "calc/runstate.h"
#include "calc/runwindow.h"
#include "design/controltable.h"
#include "design/windowrules.h"

#include <emscripten.h>
#include <emscripten/val.h>
#include <gmp.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>

using emscripten::val;

namespace {

// The page's turn (Module.turn): pending input, clicks and a due repaint are handled first.
// Why the run can pause here and resume: web/CMakeLists.txt, where the build makes it so.
EM_ASYNC_JS(void, BrowserTurn, (), { await Module.turn(); });
// The window operations the library calls on the page, by the names the page's script gives
// them, each written here once. They are checked when the page hands them over (Form_Load), so
// that a missing or misspelt one fails there and not at its first call, perhaps in the middle
// of a run.
constexpr const char* kDegenerateState = "degenerateState";
constexpr const char* kSetBusy = "setBusy";
constexpr const char* kStartText = "startText";
constexpr const char* kSetStartText = "setStartText";
constexpr const char* kListText = "listText";
constexpr const char* kSetListText = "setListText";
constexpr const char* kAppendListText = "appendListText";
constexpr const char* kTableText = "tableText";
constexpr const char* kSetTableText = "setTableText";
constexpr const char* kAppendTableText = "appendTableText";
constexpr const char* kInputText = "inputText";
constexpr const char* kSetInputText = "setInputText";
constexpr const char* kSetResultText = "setResultText";
constexpr const char* kShowMessage = "showMessage";
constexpr const char* kAnnounce = "announce";
constexpr std::array kPageOperations{
    kDegenerateState, kSetBusy,        kStartText,     kSetStartText, kListText,
    kSetListText,     kAppendListText, kTableText,     kSetTableText, kAppendTableText,
    kInputText,       kSetInputText,   kSetResultText, kShowMessage,  kAnnounce,
};

// The page's controls, reached through the operations its script hands over (Form_Load).
class PageWindow : public RunWindow, public FormulaWindow {
public:
    void Attach(val page)
    {
        m_page = std::move(page);
        ReadSwitch();
    }

    // The switch can change only while the browser has its turn; reading it there once keeps
    // the enumeration, which asks for every candidate, off the page.
    void ReadSwitch() { m_degenerate = m_page.call<int>(kDegenerateState); }

    void Yield() override
    {
        BrowserTurn();
        ReadSwitch();
    }
    void SetBusy(bool visible) override
    {
        m_page.call<void>(kSetBusy, visible);
        m_ran = m_ran || visible;
    }
    std::string StartText() const override { return m_page.call<std::string>(kStartText); }
    void SetStartText(const std::string& text) override { m_page.call<void>(kSetStartText, text); }
    std::string ListText() const override { return m_page.call<std::string>(kListText); }
    void SetListText(const std::string& text) override { m_page.call<void>(kSetListText, text); }
    std::string TableText() const override { return m_page.call<std::string>(kTableText); }
    void SetTableText(const std::string& text) override { m_page.call<void>(kSetTableText, text); }
    int DegenerateState() const override { return m_degenerate; }
    void ShowWarning(const std::string& message) override
    {
        m_page.call<void>(kShowMessage, std::string("warning"), std::string(kWarningTitle), message);
    }
    void AppendListText(std::string_view piece) override { m_page.call<void>(kAppendListText, std::string(piece)); }
    void AppendTableText(std::string_view piece) override { m_page.call<void>(kAppendTableText, std::string(piece)); }

    std::string InputText() const override { return m_page.call<std::string>(kInputText); }
    void SetInputText(const std::string& text) override { m_page.call<void>(kSetInputText, text); }
    void SetResultText(const std::string& text) override
    {
        m_page.call<void>(kSetResultText, text);
        m_page.call<void>(kAnnounce, ResultAnnouncement(text));
    }

    void ShowFailure(const std::string& message) override
    {
        m_failed = true;
        m_page.call<void>(kShowMessage, std::string("critical"), std::string(kFailureTitle), message);
    }

    // A run's end is announced where it ended well: the busy label hides however it ends, and
    // before a run that broke off says why.
    void BeginRun() { m_ran = m_failed = false; }
    void EndRun()
    {
        if (m_ran && !m_failed) {
            m_page.call<void>(kAnnounce, std::string(kRunEndedAnnouncement));
        }
    }

private:
    val m_page = val::undefined();
    int m_degenerate = 0;
    bool m_ran = false;
    bool m_failed = false;
};

// The window lives as long as the page, and so does its run state.
PageWindow window;
RunState state;

// UTF-8 all through: std::string crosses to the script as UTF-8.
val Text(const char* text) { return text ? val(std::string(text)) : val::null(); }

val Font(const FontChoice& choice)
{
    const ResolvedFont f = ResolveFont(choice);
    val font = val::object();
    font.set("family", Text(f.family));
    font.set("pixels", f.pixels);
    font.set("bold", f.bold);
    font.set("fixedPitch", f.fixedPitch);
    return font;
}

val Names(std::span<const char* const> names)
{
    val list = val::array();
    for (const char* name : names) {
        list.call<void>("push", Text(name));
    }
    return list;
}

const char* AlignName(TextAlign align)
{
    switch (align) {
    case TextAlign::Center:
        return "center";
    case TextAlign::Right:
        return "right";
    case TextAlign::Left:
        break;
    }
    return "left";
}

const char* KindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Label:
        return "label";
    case ControlKind::TextBox:
        return "textbox";
    case ControlKind::Button:
        return "button";
    case ControlKind::CheckBox:
        return "checkbox";
    case ControlKind::VScrollBar:
        return "vscrollbar";
    case ControlKind::PictureBox:
        return "picturebox";
    }
    return "";
}

// The window's whole design, in pixels at 96 dots per inch: one CSS pixel each.
val Design()
{
    val design = val::object();
    design.set("title", Text(kWindowTitle));
    design.set("clientWidth", TwipsToPixels(kClientWidthTwips));
    design.set("clientHeight", TwipsToPixels(kClientHeightTwips));
    design.set("font", Font(kDefaultFont));
    design.set("menuName", Text(kMenuCommandName));
    design.set("menuText", Text(kMenuCommandText));
    design.set("sunkenBorder", TwipsToPixels(kSunkenBorderTwips));
    design.set("reportLine", kReportLinePixels);

    val line = val::object();
    line.set("name", Text(kLine1.name));
    line.set("x1", TwipsToPixels(kLine1.x1));
    line.set("y1", TwipsToPixels(kLine1.y1));
    line.set("x2", TwipsToPixels(kLine1.x2));
    line.set("y2", TwipsToPixels(kLine1.y2));
    design.set("line", line);

    val controls = val::array();
    for (const ControlRow& row : ControlTable()) {
        val c = val::object();
        c.set("name", Text(row.name));
        c.set("kind", Text(KindName(row.kind)));
        c.set("container", Text(row.container));
        c.set("left", TwipsToPixels(row.left));
        c.set("top", TwipsToPixels(row.top));
        c.set("width", TwipsToPixels(row.width));
        c.set("height", TwipsToPixels(row.height));
        c.set("tabIndex", row.tabIndex);
        c.set("text", Text(row.text));
        c.set("font", Font(row.font));
        c.set("background", Text(row.background));
        c.set("foreground", Text(row.foreground));
        c.set("align", Text(AlignName(row.align)));
        c.set("multiLine", (row.flags & kMultiLine) != 0);
        c.set("readOnly", (row.flags & kReadOnly) != 0);
        c.set("vScrollAlways", (row.flags & kVScrollAlways) != 0);
        c.set("sunkenBorder", (row.flags & kSunkenBorder) != 0);
        c.set("longNumbers", (row.flags & kLongNumbers) != 0);
        controls.call<void>("push", c);
    }
    design.set("controls", controls);

    val accessible = val::array();
    for (const AccessibleRow& row : AccessibleNames()) {
        val a = val::object();
        a.set("control", Text(row.control));
        a.set("name", Text(row.name));
        a.set("label", Text(row.label));
        a.set("describedBy", Text(row.describedBy));
        accessible.call<void>("push", a);
    }
    design.set("accessible", accessible);

    val substitutes = val::object();
    for (const FontSubstitute& s : FontSubstitutes()) {
        substitutes.set(s.family, Names(s.candidates));
    }
    design.set("substitutes", substitutes);

    val stacking = val::object();
    stacking.set("window", Names(StackingOnWindow()));
    stacking.set("Picture2", Names(StackingInPicture2()));
    design.set("stacking", stacking);

    val scroll = val::object();
    scroll.set("minimum", kScrollMinimum);
    scroll.set("maximum", kScrollMaximum);
    scroll.set("initial", kScrollInitial);
    scroll.set("stepUp", kScrollStepUp);
    design.set("scroll", scroll);

    design.set("hiddenAtLoad", Names(HiddenAtLoad()));
    design.set("infoTitle", Text(kInfoTitle));
    design.set("infoCredit", Text(kInfoCredit));
    return design;
}

// The operations the page hands over, held against the list of those the library calls: a
// missing or misspelt one stops the page at its start, named in the console for whoever
// changed it, instead of failing at its first call, perhaps in the middle of a run.
void CheckOperations(const val& page)
{
    std::string missing;
    std::string unknown;
    for (const char* name : kPageOperations) {
        if (page[name].typeOf().as<std::string>() != "function") {
            missing += (missing.empty() ? "" : ", ") + std::string(name);
        }
    }
    const val names = val::global("Object").call<val>("keys", page);
    for (int i = 0, n = names["length"].as<int>(); i < n; ++i) {
        const std::string name = names[i].as<std::string>();
        if (std::find(kPageOperations.begin(), kPageOperations.end(), std::string_view(name)) ==
            kPageOperations.end()) {
            unknown += (unknown.empty() ? "" : ", ") + name;
        }
    }
    if (missing.empty() && unknown.empty()) {
        return;
    }
    std::string message = "The page does not implement the window operations the library calls: ";
    if (!missing.empty()) {
        message += "missing " + missing + (unknown.empty() ? "" : "; ");
    }
    if (!unknown.empty()) {
        message += "not called by the library " + unknown;
    }
    val::global("console").call<void>("error", message);
    val::global("Error").new_(message).throw_();
}

// GMP's memory as operator new's: where it runs out, std::bad_alloc, which the handlers' guard
// turns into the failure box as it does for every other allocation, instead of GMP's own abort.
// (What GMP had allocated for the broken-off step is not given back; the page goes on.)
void* GmpAllocate(std::size_t size)
{
    if (void* block = std::malloc(size)) {
        return block;
    }
    throw std::bad_alloc();
}
void* GmpReallocate(void* block, std::size_t, std::size_t size)
{
    if (void* moved = std::realloc(block, size)) {
        return moved;
    }
    throw std::bad_alloc();
}
void GmpFree(void* block, std::size_t) { std::free(block); }

} // namespace

// The page's way in: these handlers, called by their exported names (Module._NAME) through one
// helper of the page's script. "Start" gives the browser its turns, so it returns at its first
// turn and the page learns of its end from the runtime (page.js, library).

// The page's load: the page draws the window from the design (Module.page.draw) and hands back
// its window operations, checked here. The result says whether there was the memory for it,
// so that the page can name that cause; any other failure passes on to the page.
extern "C" EMSCRIPTEN_KEEPALIVE int Form_Load()
{
    try {
        mp_set_memory_functions(GmpAllocate, GmpReallocate, GmpFree);
        const val page = val::module_property("page").call<val>("draw", Design());
        CheckOperations(page);
        window.Attach(page);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

// The run resumes here after its last turn, and the page learns of its end from the runtime.
extern "C" EMSCRIPTEN_KEEPALIVE void Command1_Click()
{
    window.BeginRun();
    GuardedRun(state, window);
    window.EndRun();
}

extern "C" EMSCRIPTEN_KEEPALIVE void Command3_Click() { GuardedCount(window); }

extern "C" EMSCRIPTEN_KEEPALIVE void VScroll1_Change(int value) { window.SetStartText(ScrollStartText(value)); }

// Counts through no window, in steps, while the page is idle once "=" is wanted (its box took
// the focus). The browser first runs WebAssembly as compiled in haste and compiles again,
// optimised, only what has run a lot; counts on numbers of growing length run the arithmetic of
// a long count, which the first "=" on a long number would otherwise run in the hasty code. Each
// step takes some milliseconds; the result says whether another follows.
extern "C" EMSCRIPTEN_KEEPALIVE int WarmUp(int step)
{
    static constexpr std::array<std::size_t, 3> kDigits = {2000, 8000, 30000};
    class Scratch : public FormulaWindow {
    public:
        explicit Scratch(std::size_t digits) : m_digits(digits) {}
        std::string InputText() const override { return std::string(m_digits, '7'); }
        void SetInputText(const std::string&) override {}
        void SetResultText(const std::string&) override {}
        // Out of memory at most; "=" itself reports that, here the warming up stops.
        void ShowFailure(const std::string&) override { failed = true; }

        bool failed = false;

    private:
        std::size_t m_digits;
    };
    if (step < 0 || step >= int(kDigits.size())) {
        return 0;
    }
    Scratch scratch(kDigits[std::size_t(step)]);
    GuardedCount(scratch);
    return !scratch.failed && step + 1 < int(kDigits.size());
}
