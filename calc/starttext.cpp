/*
 * Reads the start box's text as a 32-bit start value. It trims blanks at both ends, allows one
 * sign, and refuses empty or non-numeric text, or a value below the int32 minimum, with a German
 * message that quotes up to 40 characters of the text. Values above kHighestStart are not refused
 * but set to kHighestStart and marked as clamped.
 */
#include "calc/starttext.h"

#include "calc/numbertext.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace {

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

StartValue Refused(std::string message)
{
    StartValue result;
    result.message = std::move(message);
    return result;
}

} // namespace

// Characters are counted by UTF-8 lead bytes; when a 41st character begins, the text is cut before
// it and an ellipsis is added inside the German quotes.
std::string QuotedExcerpt(std::string_view text)
{
    constexpr std::size_t kMaxCharacters = 40;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A UTF-8 continuation byte never starts a character.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (characters == kMaxCharacters) {
                return "\u201E" + std::string(text.substr(0, i)) + "\u2026\u201C";
            }
            ++characters;
        }
    }
    return "\u201E" + std::string(text) + "\u201C";
}

StartValue ParseStartText(std::string_view text)
{
    const std::string_view number = Trimmed(text);
    if (number.empty()) {
        return Refused("Bitte eine Startzahl eingeben: das Feld ist leer.");
    }

    std::string_view digits = number;
    const bool negative = digits.front() == '-';
    if (digits.front() == '-' || digits.front() == '+') {
        digits.remove_prefix(1);
    }
    // from_chars would take a second sign.
    if (digits.empty() || !IsDigit(digits.front())) {
        return Refused(QuotedExcerpt(number) + " ist keine ganze Zahl.");
    }
    std::int64_t magnitude = 0;
    const char* last = digits.data() + digits.size();
    // When the value is out of range, from_chars still moves end past all the digits and leaves
    // magnitude as it was, so such text is flagged as huge rather than refused here.
    const auto [end, error] = std::from_chars(digits.data(), last, magnitude);
    // "12a" stops at the "a" and is refused as no whole number.
    if (end != last) {
        return Refused(QuotedExcerpt(number) + " ist keine ganze Zahl.");
    }
    // Beyond 64 bits is far beyond both limits.
    const bool huge = error == std::errc::result_out_of_range;

    StartValue result;
    result.ok = true;
    if (!negative) {
        if (huge || magnitude > kHighestStart) {
            result.value = kHighestStart;
            result.clamped = true;
        } else {
            result.value = static_cast<std::int32_t>(magnitude);
        }
        return result;
    }

    constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
    // "-2147483648" passes and "-2147483649" is refused. magnitude is at most the int64 maximum,
    // so negating it cannot overflow; "-0" gives 0.
    if (huge || -magnitude < kLowest) {
        return Refused(QuotedExcerpt(number) + " ist als Startzahl zu klein; die kleinste ist -2147483648.");
    }
    result.value = static_cast<std::int32_t>(-magnitude);
    return result;
}
