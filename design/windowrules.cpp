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
// inside it for the browser's turns, and a pause passes only what web/CMakeLists.txt says.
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

std::string ResultAnnouncement(std::string_view result)
{
    // A count of thousands of digits is no use read out digit by digit; its length is.
    constexpr std::size_t kReadOut = 30;
    const std::size_t first = result.find_first_not_of(' ');
    const std::string_view number = first == std::string_view::npos ? result : result.substr(first);
    if (number.size() <= kReadOut) {
        return "Ergebnis: " + std::string(number);
    }
    return "Ergebnis: eine Zahl mit " + std::to_string(number.size()) + " Stellen";
}

void GuardedRun(RunState& state, RunWindow& window)
{
    Guarded(window, [&] { RunPerimeters(state, window); });
}

void GuardedCount(FormulaWindow& window)
{
    Guarded(window, [&] { CountByFormula(window); });
}
