/*
 * Keeps the field's text apart from the last position set, and decides which counts only when
 * Position is asked. Typing changes the text alone; SetPosition, which Left and Step also go
 * through, writes both.
 */
#include "up_down_model.h"

#include <algorithm>
#include <climits>

namespace mirtel {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Characters, not bytes: the field holds UTF-8.
int Characters(const std::string& text)
{
    // Bytes of the form 10xxxxxx continue a character and are skipped, so a full-width digit
    // counts as one, not three.
    return static_cast<int>(std::count_if(text.begin(), text.end(),
                                          [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The digit at i, ASCII or full-width (U+FF10..U+FF19, three bytes in UTF-8); advances i past it.
bool Digit(const std::string& text, std::size_t& i, int& digit)
{
    const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    if (byte(i) >= '0' && byte(i) <= '9') {
        digit = byte(i++) - '0';
        return true;
    }
    if (i + 2 < text.size() && byte(i) == 0xEF && byte(i + 1) == 0xBC && byte(i + 2) >= 0x90 && byte(i + 2) <= 0x99) {
        digit = byte(i + 2) - 0x90;
        i += 3;
        return true;
    }
    return false;
}

}  // namespace

void TUpDownModel::SetRange(std::int16_t min, std::int16_t max)
{
    Minimum = min;
    Maximum = max;
}

bool TUpDownModel::MayType(const std::string& text) const { return MaxLength_ <= 0 || Characters(text) <= MaxLength_; }

bool TUpDownModel::WholeNumber(const std::string& text, int& value)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && Blank(text[begin]))
        ++begin;
    while (end > begin && Blank(text[end - 1]))
        --end;
    bool negative = false;
    if (begin < end && (text[begin] == '+' || text[begin] == '-')) {
        negative = text[begin] == '-';
        ++begin;
    }
    if (begin == end)
        return false;
    long long magnitude = 0;
    for (std::size_t i = begin; i < end;) {
        int digit = 0;
        // Digit looks as far as the end of the whole text, so a digit reaching past the trimmed
        // end is refused here.
        if (!Digit(text, i, digit) || i > end)
            return false;
        magnitude = magnitude * 10 + digit;
        // Checked after each digit, so the sum cannot overflow however long the text. One more
        // than INT_MAX is let through because INT_MIN needs it; the check after the loop refuses
        // it without a minus.
        if (magnitude > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    const long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT_MAX || signedValue < INT_MIN)
        return false;
    value = static_cast<int>(signedValue);
    return true;
}

std::int16_t TUpDownModel::Position() const
{
    int typed = 0;
    // With a range of 0 to 23, "25" does not count and the last position stands.
    if (WholeNumber(Text_, typed) && typed >= Minimum && typed <= Maximum)
        return static_cast<std::int16_t>(typed);
    return Last;
}

void TUpDownModel::Left() { SetPosition(Position()); }

void TUpDownModel::SetPosition(std::int16_t position)
{
    // Not held to the range: a stored 75 in a 0 to 59 field is shown and given back as 75.
    Last = position;
    Text_ = std::to_string(position);
}

void TUpDownModel::Step(int delta)
{
    // Worked out in int, so a step at the limit of 16 bits does not overflow. From 75 in a 0 to 59
    // field, a step up wraps to 0; a step down gives 74, which the clamp below brings to 59.
    int next = Position() + delta;
    if (delta > 0 && next > Maximum)
        next = Wrap_ ? Minimum : Maximum;
    else if (delta < 0 && next < Minimum)
        next = Wrap_ ? Maximum : Minimum;
    SetPosition(static_cast<std::int16_t>(std::clamp<int>(next, Minimum, Maximum)));
}

}  // namespace mirtel
