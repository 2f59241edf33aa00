/*
 * Pins the text form of whole numbers. NumberText writes a blank where a plus sign would stand and
 * a minus sign before negatives, and it gives the same text for a 64-bit integer and for an
 * mpz_class. FieldText right-aligns a number in a fixed width and keeps only the last columns when
 * the text is wider. AppendFieldText must add exactly the FieldText string to what a string
 * already holds.
 */
#include "calc/numbertext.h"

#include "tests/support/printcase.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct NumberCase {
    const char* name;
    std::int64_t value;
    const char* text;
};

void PrintTo(const NumberCase& c, std::ostream* os) { PrintCase(os, c.name, std::to_string(c.value)); }

class NumberTextTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTextTest, MatchesReportForm)
{
    EXPECT_EQ(NumberText(GetParam().value), GetParam().text);
    // The value goes through its decimal text into an mpz_class, so the big-number overload must
    // match the 64-bit one digit for digit.
    EXPECT_EQ(NumberText(mpz_class(std::to_string(GetParam().value))), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, NumberTextTest,
                         ::testing::Values(NumberCase{"zero", 0, " 0"}, NumberCase{"twelve", 12, " 12"},
                                           NumberCase{"negative", -7, "-7"},
                                           NumberCase{"lowest32", -2147483648LL, "-2147483648"},
                                           NumberCase{"large", 2147490075LL, " 2147490075"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FieldCase {
    const char* name;
    int width;
    std::int64_t value;
    const char* text;
};

void PrintTo(const FieldCase& c, std::ostream* os)
{
    PrintCase(os, c.name, std::to_string(c.width) + ", " + std::to_string(c.value));
}

class FieldTextTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldTextTest, RightAlignsAndKeepsLastColumns)
{
    EXPECT_EQ(FieldText(GetParam().width, GetParam().value), GetParam().text);
    // The leading "x" shows that appending leaves what was already there untouched.
    std::string appended = "x";
    AppendFieldText(appended, GetParam().width, GetParam().value);
    EXPECT_EQ(appended, std::string("x") + GetParam().text);
}

// When the text is too wide, the sign is lost with the head. -2147483648 in width 3 keeps "648",
// and INT64_MIN, -9223372036854775808, in width 4 keeps "5808".
INSTANTIATE_TEST_SUITE_P(Values, FieldTextTest,
                         ::testing::Values(FieldCase{"one_digit", 3, 1, "  1"}, FieldCase{"fills_blank", 3, 12, " 12"},
                                           FieldCase{"exact_width", 3, 109, "109"},
                                           FieldCase{"too_wide_keeps_tail", 3, 1234, "234"},
                                           FieldCase{"negative", 4, -5, "  -5"},
                                           FieldCase{"negative_cut", 3, -2147483648LL, "648"},
                                           FieldCase{"zero_width4", 4, 0, "   0"}, FieldCase{"blank_cut", 2, 12, "12"},
                                           FieldCase{"lowest_64bit", 4, INT64_MIN, "5808"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
