/*
 * Lists and counts the integer-sided triangles for ten consecutive perimeters and writes them to a
 * RunWindow's list and table. RunPerimeters checks the start text, then for each n from start to
 * start + 9 calls ListTrianglesInto, which walks the sides a ≤ b ≤ c, appends one line per
 * triangle and counts into RunState's ges, aab, aaa and ent. RunningScope keeps state.running set
 * for the whole run, so a second call during the run returns at once, and it hides the busy label
 * on every exit, an exception included. The counters throw once they would pass the int32 range.
 */
#include "calc/run.h"

#include "calc/numbertext.h"
#include "calc/starttext.h"

#include <stdexcept>

namespace {

// __builtin_add_overflow stores the wrapped sum and reports the overflow; the exception then
// leaves RunPerimeters, and RunningScope's destructor still clears running and the busy label.
void Increment(std::int32_t& counter)
{
    if (__builtin_add_overflow(counter, 1, &counter)) {
        throw std::overflow_error("Zähler übergelaufen");
    }
}

void AppendSides(const RunState& state, std::string& out)
{
    // The count so far, a point, then the three sides, each right-aligned in three characters: the
    // first triangle (1,1,1) reads "  1.  1  1  1".
    AppendFieldText(out, 3, state.ges);
    out += '.';
    AppendFieldText(out, 3, state.a);
    AppendFieldText(out, 3, state.b);
    AppendFieldText(out, 3, state.c);
}

// Hides the busy label and frees the run again however the run ends.
class RunningScope {
public:
    RunningScope(RunState& state, RunWindow& window) : m_state(state), m_window(window) { m_state.running = true; }
    ~RunningScope()
    {
        m_state.running = false;
        if (m_busy) {
            m_window.SetBusy(false);
        }
    }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

    void ShowBusy()
    {
        m_busy = true;
        m_window.SetBusy(true);
    }

private:
    RunState& m_state;
    RunWindow& m_window;
    bool m_busy = false;
};

} // namespace

void ListTrianglesInto(RunState& state, const RunWindow& window, std::string& out)
{
    const std::int32_t n = state.n;
    // a ≤ n/3 and 2b ≤ n − a keep a ≤ b ≤ c, so each unordered triple appears once. For n = 7 the
    // triples are (1,1,5), (1,2,4), (1,3,3) and (2,2,3); the strict test keeps the last two.
    for (state.a = 1; state.a <= n / 3; ++state.a) {
        for (state.b = state.a; 2 * state.b <= n - state.a; ++state.b) {
            state.c = n - state.a - state.b;
            const std::int32_t a = state.a;
            const std::int32_t b = state.b;
            const std::int32_t c = state.c;

            // DegenerateState is read for every triple: 0 selects strict triangles, 1 also admits
            // a + b = c, and any other value lists nothing.
            if (window.DegenerateState() == 0 && a + b > c && a + c > b && b + c > a) {
                Increment(state.ges);
                AppendSides(state, out);
                // With c ≠ a, a == b and b == c cannot both hold, so a triangle is counted as aab
                // at most once, and an equilateral one is counted only as aaa.
                if (a == b && c != a) {
                    Increment(state.aab);
                    out += "  aab";
                }
                if (b == c && c != a) {
                    Increment(state.aab);
                    out += "  aab";
                }
                if (a == b && a == c) {
                    Increment(state.aaa);
                    out += "  aaa";
                }
                out += kLineBreak;
            }

            if (window.DegenerateState() == 1 && a + b >= c && a + c >= b && b + c >= a) {
                Increment(state.ges);
                AppendSides(state, out);
                // Because a ≤ b ≤ c, a + b = c holds exactly when c = n/2 with n even: for n = 8
                // these are (1,3,4) and (2,2,4).
                if (n % 2 == 0 && c == n / 2) {
                    out += "  ent";
                    Increment(state.ent);
                }
                if (a == b && c != a) {
                    Increment(state.aab);
                    out += "  aab";
                }
                if (a == b && a == c) {
                    Increment(state.aaa);
                    out += "  aaa";
                }
                if (b == c && c != a) {
                    Increment(state.aab);
                    out += "  aab";
                }
                out += kLineBreak;
            }
        }
    }
}

void ListTriangles(RunState& state, RunWindow& window)
{
    std::string lines;
    ListTrianglesInto(state, window, lines);
    // A perimeter with no triangles leaves the list untouched.
    if (!lines.empty()) {
        window.AppendListText(lines);
    }
}

void RunPerimeters(RunState& state, RunWindow& window)
{
    if (state.running) {
        return;
    }
    RunningScope scope(state, window);
    window.Yield();

    // Checked before anything is written, so that a mistyped start loses nothing.
    const StartValue start = ParseStartText(window.StartText());
    if (!start.ok) {
        window.ShowWarning(start.message);
        return;
    }

    // The busy label appears only once the start has been accepted, so a refused start never shows
    // it.
    scope.ShowBusy();
    window.SetListText(kListHeader);
    window.SetTableText(kTableHeader);
    state.start = start.value;
    if (start.clamped) {
        window.SetStartText(std::to_string(kHighestStart));
    }
    state.stop = state.start + 9;

    // Between two yields the window cannot look, so each perimeter reaches it in one piece.
    std::string list;
    std::string row;
    // The counters are reset for each perimeter; list and row are reused through assign, so each
    // one holds only the current n.
    for (state.n = state.start; state.n <= state.stop; ++state.n) {
        window.Yield();
        state.ges = 0;
        state.aaa = 0;
        state.aab = 0;
        state.ent = 0;

        list.assign(kLineBreak).append("Umfang").append(NumberText(state.n)).append(kLineBreak);
        row.assign(kLineBreak).append(FieldText(3, state.n)).append(":");
        ListTrianglesInto(state, window, list);
        row.append(FieldText(4, state.ges)).append(FieldText(4, state.aab)).append(FieldText(4, state.aaa));
        // The ent column appears only when degenerate triangles were found, which needs
        // DegenerateState 1 and an even n.
        if (state.ent > 0) {
            row.append("  ").append(NumberText(state.ent));
        }
        window.AppendListText(list);
        window.AppendTableText(row);
    }
}
