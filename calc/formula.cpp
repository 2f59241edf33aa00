/*
 * Turns the formula box's text into a whole number n and computes the count of triangles with
 * integer sides and perimeter n by a closed formula. ParseFormulaInput skips leading blanks, reads
 * a sign, a mantissa with an optional point and an optional exponent, and keeps only the whole
 * part. CountByFormula runs the text through it, writes the normalised number back into the input
 * box, and writes either the count or the too-many-digits text into the result box. TriangleCount
 * splits n − 2 by 12 and adds a term looked up by the remainder.
 */
#include "calc/formula.h"

#include "calc/numbertext.h"

#include <array>
#include <cstdint>

namespace {

// Far beyond any whole part we accept, and far from overflowing when shifts are added.
constexpr std::int64_t kExponentCap = 1'000'000'000'000;

} // namespace

FormulaInput ParseFormulaInput(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsLeadingNumberBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    // The mantissa's digits without the point, and how many of them stand after it.
    std::string digits;
    std::int64_t fractionDigits = 0;
    bool anyDigit = false;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        digits += text[i];
        anyDigit = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            digits += text[i];
            ++fractionDigits;
            anyDigit = true;
        }
    }

    std::int64_t exponent = 0;
    // An "e" is read as an exponent only after at least one mantissa digit; an "e" without digits
    // after it leaves the exponent at 0, and whatever text follows is ignored.
    if (anyDigit && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool exponentNegative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            exponentNegative = text[j] == '-';
            ++j;
        }
        if (j < text.size() && IsDigit(text[j])) {
            for (; j < text.size() && IsDigit(text[j]); ++j) {
                // Once the cap is reached, further exponent digits are still consumed but no
                // longer added, so a very long exponent cannot overflow the int64.
                if (exponent < kExponentCap) {
                    exponent = exponent * 10 + (text[j] - '0');
                }
            }
            if (exponentNegative) {
                exponent = -exponent;
            }
        }
    }

    FormulaInput result;
    result.ok = true;
    const std::size_t firstSignificant = digits.find_first_not_of('0');
    if (firstSignificant == std::string::npos) {
        return result; // no number, or zero
    }
    if (negative) {
        return result; // the whole number below a negative value is negative: counts as 0
    }
    digits.erase(0, firstSignificant);

    // For "0.034e2", digits is "34" after the zeros are erased, fractionDigits 3 and exponent 2,
    // so shift is −1 and wholeDigits 1: resize keeps "3", the whole part of 3.4.
    const std::int64_t shift = exponent - fractionDigits;
    const std::int64_t wholeDigits = static_cast<std::int64_t>(digits.size()) + shift;
    // A number with exactly kMaxFormulaDigits whole digits is still accepted.
    if (wholeDigits > static_cast<std::int64_t>(kMaxFormulaDigits)) {
        result.ok = false;
        return result;
    }
    if (wholeDigits <= 0) {
        return result; // a positive value below 1
    }
    if (shift >= 0) {
        digits.append(static_cast<std::size_t>(shift), '0');
    } else {
        digits.resize(static_cast<std::size_t>(wholeDigits));
    }
    result.n.set_str(digits, 10);
    return result;
}

mpz_class TriangleCount(const mpz_class& n)
{
    struct Term {
        unsigned long k;
        unsigned long m;
    };
    // Indexed by r = n - 12q - 2.
    static constexpr std::array<Term, 12> kTerms = {
        {{0, 0}, {2, 1}, {1, 0}, {3, 1}, {2, 1}, {4, 2}, {3, 1}, {5, 3}, {4, 2}, {6, 4}, {5, 3}, {7, 5}}};

    mpz_class q;
    const mpz_class shifted = n - 2;
    // Floor division keeps r in 0..11 even when n − 2 is negative: for n = 1, q is −1 and r is 11.
    const unsigned long r = mpz_fdiv_q_ui(q.get_mpz_t(), shifted.get_mpz_t(), 12);
    const Term term = kTerms.at(r);

    // For n = 12, q is 0 and r is 10, which gives {5, 3} and a count of 3: (2,5,5), (3,4,5) and
    // (4,4,4). For n = 3, r is 1, which gives 1.
    mpz_class count = 3 * q * q + q;
    count += term.k * q + term.m;
    return count;
}

void CountByFormula(FormulaWindow& window)
{
    const FormulaInput input = ParseFormulaInput(window.InputText());
    if (!input.ok) {
        window.SetResultText(kTooManyDigits);
        return;
    }
    // The input is rewritten from the parsed value, so "12.5e1" comes back as " 125".
    window.SetInputText(NumberText(input.n));
    window.SetResultText(NumberText(TriangleCount(input.n)));
}
