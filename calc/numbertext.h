// Number texts as the reports show them: a blank or a minus sign before the digits, and
// right-aligned fields of a fixed width; and the characters the boxes' number rules read.
// Shared by the run, the enumeration, the start box and the formula.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <string>

// " 12", " 0", "-7": one blank for zero and positive values, "-" for negative ones, no grouping.
std::string NumberText(std::int64_t value);
std::string NumberText(const mpz_class& value);

// The last `width` characters of `width` blanks followed by the number text of `value`.
std::string FieldText(int width, std::int64_t value);
// The same, appended to `out` without building it first: the enumeration writes thousands.
void AppendFieldText(std::string& out, int width, std::int64_t value);

// By hand rather than std::isdigit and std::isspace: those take no negative char (every byte of
// an umlaut is one), and the program's locale, which Qt sets from the environment, would decide
// the blanks, in a Latin-1 locale the second byte of a UTF-8 no-break space among them.
constexpr bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// The start box trims all that the C locale counts as white space. The formula box's
// leading-number rule skips only blanks, tabs and line breaks, so that a vertical tab or a form
// feed ends its number (the count is then that of 0) where the start box runs. Either set for
// both would change what one of the boxes does with such a text.
constexpr bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f';
}
constexpr bool IsLeadingNumberBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }
