/*
 * Checks CountByFormula through a StringWindow. It reads the input box and writes it back as the
 * whole number it was read as, with a leading blank. It writes the count of triangles with that
 * perimeter into the result box. Text that yields no usable number shows as 0. Separate tests pin
 * the size limit and compare TriangleCount with NearestTriangleCount over small and very large
 * values.
 */
#include "calc/formula.h"

#include "tests/support/counts.h"
#include "tests/support/printcase.h"
#include "tests/support/stringwindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// input is what the user typed; shownInput is what the input box holds afterwards; count is the
// result box text, which starts with the blank of a non-negative number.
struct FormulaCase {
    const char* name;
    std::string input;
    std::string shownInput;
    std::string count;
};

void PrintTo(const FormulaCase& c, std::ostream* os) { PrintCase(os, c.name, c.input); }

class CountByFormulaTest : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(CountByFormulaTest, WritesInputAndCount)
{
    StringWindow w;
    w.input = GetParam().input;
    CountByFormula(w);
    EXPECT_EQ(w.input, GetParam().shownInput);
    EXPECT_EQ(w.result, GetParam().count);
}

// For example, "twelve" counts (2,5,5), (3,4,5) and (4,4,4). "fraction" reads 12.9 as 12.
// "inner_blank" stops reading at the blank, so 1 counts 0. The last_32bit count 2147436565 stays
// below 2147483647, while the next count, 2147490075, exceeds it.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CountByFormulaTest,
    ::testing::Values(FormulaCase{"design_value", "333", " 333", " 2352"}, FormulaCase{"three", "3", " 3", " 1"},
                      FormulaCase{"four", "4", " 4", " 0"}, FormulaCase{"nine", "9", " 9", " 3"},
                      FormulaCase{"twelve", "12", " 12", " 3"}, FormulaCase{"thirteen", "13", " 13", " 5"},
                      FormulaCase{"fourteen", "14", " 14", " 4"}, FormulaCase{"twentyfive", "25", " 25", " 16"},
                      FormulaCase{"zero", "0", " 0", " 0"}, FormulaCase{"one", "1", " 1", " 0"},
                      FormulaCase{"two", "2", " 2", " 0"}, FormulaCase{"empty", "", " 0", " 0"},
                      FormulaCase{"letters", "abc", " 0", " 0"}, FormulaCase{"negative", "-7", " 0", " 0"},
                      FormulaCase{"fraction", "12.9", " 12", " 3"}, FormulaCase{"leading_number", "12abc", " 12", " 3"},
                      FormulaCase{"blanks_then_sign", "  +25", " 25", " 16"},
                      FormulaCase{"negative_fraction", "-2.5", " 0", " 0"}, FormulaCase{"point_only", ".", " 0", " 0"},
                      FormulaCase{"fraction_below_one", ".9", " 0", " 0"},
                      FormulaCase{"last_32bit", "321056", " 321056", " 2147436565"},
                      FormulaCase{"first_beyond_32bit", "321057", " 321057", " 2147490075"},
                      FormulaCase{"exponent", "7.9e2", " 790", " 13002"},
                      FormulaCase{"exponent_without_digits", "12e", " 12", " 3"},
                      FormulaCase{"negative_exponent", "1250e-2", " 12", " 3"},
                      FormulaCase{"huge_negative_exponent", "5e-999999999999999999999", " 0", " 0"},
                      FormulaCase{"huge_negative_value", "-1e999999999", " 0", " 0"},
                      FormulaCase{"twenty_digits", "12345678901234567891", " 12345678901234567891",
                                  " 3175328906924757658347304814268658234"},
                      FormulaCase{"ten_to_thirty", "1e30", " 1000000000000000000000000000000",
                                  " 20833333333333333333333333333333333333333333333333333333333"},
                      FormulaCase{"hex_prefix", "0x10", " 0", " 0"}, FormulaCase{"inner_blank", "1 2", " 1", " 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each input would need more than 100,000 digits, whether by exponent, by 100,001 sevens or by a
// fraction with an exponent. The input box keeps the text exactly as typed, and the result box
// gets kTooManyDigits.
TEST(CountByFormula, RefusesOversizeWithoutTouchingInput)
{
    for (const std::string& input :
         std::vector<std::string>{"1e999999999", "1e100000", std::string(100001, '7'), "9.9e100000"}) {
        StringWindow w;
        w.input = input;
        CountByFormula(w);
        EXPECT_EQ(w.input, input);
        EXPECT_EQ(w.result, kTooManyDigits);
    }
}

TEST(CountByFormula, AcceptsTheLargestAllowedSize)
{
    StringWindow w;
    w.input = "1e99999"; // 100,000 digits
    CountByFormula(w);
    // 10^99999 has 100,000 digits, and the written input adds the leading blank, so the box holds
    // 100,001 characters.
    EXPECT_EQ(w.input.size(), 1U + 100000U);
    ASSERT_FALSE(w.result.empty());
    EXPECT_EQ(w.result[0], ' ');
}

// The two counts must agree for every n up to 5000, for the 61 values around 10^40, and for the
// squares 49^e and their successors.
TEST(TriangleCount, EqualsNearestWholeNumberUpToTenToTheForty)
{
    for (int n = 0; n <= 5000; ++n) {
        ASSERT_EQ(TriangleCount(mpz_class(n)), NearestTriangleCount(mpz_class(n))) << n;
    }
    mpz_class n;
    mpz_ui_pow_ui(n.get_mpz_t(), 10, 40);
    for (int offset = -30; offset <= 30; ++offset) {
        const mpz_class value = n + offset;
        EXPECT_EQ(TriangleCount(value), NearestTriangleCount(value)) << value.get_str();
    }
    for (unsigned e = 5; e <= 40; ++e) {
        mpz_class v;
        // 7^(2e) is a perfect square, so v and v + 1 straddle an exact square.
        mpz_ui_pow_ui(v.get_mpz_t(), 7, e * 2);
        EXPECT_EQ(TriangleCount(v), NearestTriangleCount(v)) << v.get_str();
        EXPECT_EQ(TriangleCount(v + 1), NearestTriangleCount(v + 1)) << v.get_str();
    }
}

} // namespace
