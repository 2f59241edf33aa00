#include "design/windowrules.h"

#include "calc/formula.h"
#include "calc/run.h"
#include "design/controltable.h"

#include <array>
#include <cstdint>
#include <exception>
#include <new>

namespace {

constexpr std::array kHiddenAtLoad{ControlName("Label2")};

std::string FailureText(const std::exception& error)
{
    const char* reason = dynamic_cast<const std::bad_alloc*>(&error) ? "zu wenig Speicher." : error.what();
    return std::string("Die Rechnung ist abgebrochen: ") + reason;
}

// The work is called directly, not through a std::function: in the web page the run pauses
// inside it for the browser's turns, and the page is built to let a pause pass direct calls
// and the exception wrappers only, not a function object's indirect call.
template <class Window, class Work>
void Guarded(Window& window, Work work)
{
    try {
        work();
    } catch (const std::exception& error) {
        window.ShowFailure(FailureText(error));
    }
}

} // namespace

std::span<const char* const> HiddenAtLoad() { return kHiddenAtLoad; }

std::string ScrollStartText(int value)
{
    constexpr int kFactor = 10;
    static_assert(kScrollMaximum * kFactor <= INT16_MAX && kScrollMinimum * kFactor >= INT16_MIN);
    return std::to_string(static_cast<std::int16_t>(value * kFactor));
}

void GuardedRun(RunState& state, RunWindow& window)
{
    Guarded(window, [&] { RunPerimeters(state, window); });
}

void GuardedCount(FormulaWindow& window)
{
    Guarded(window, [&] { CountByFormula(window); });
}
