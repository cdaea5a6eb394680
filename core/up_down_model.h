#pragma once

#include <cstdint>
#include <string>

namespace mirtel {

// The number field with its pair of arrows: a 16-bit position, its range, whether stepping
// past an end wraps round, and what typed text is worth. Typed text counts only while it is a
// whole number within the range; otherwise the field keeps the position it had from the last
// load or step, and that is what Position() gives. When the user leaves the field, text that
// does not count is replaced by the position, so that the field shows what will be saved.
class TUpDownModel {
public:
    void SetRange(std::int16_t min, std::int16_t max);
    void SetWrap(bool on) { Wrap_ = on; }
    // How many characters can be typed into the field; 0 for no limit. Positions set from code
    // are shown in full whatever their length.
    void SetMaxLength(int characters) { MaxLength_ = characters; }

    std::int16_t Min() const { return Minimum; }
    std::int16_t Max() const { return Maximum; }
    bool Wrap() const { return Wrap_; }
    int MaxLength() const { return MaxLength_; }

    // What the field shows (UTF-8).
    const std::string& Text() const { return Text_; }
    // Whether the user may make the field's text this (the typing limit).
    bool MayType(const std::string& text) const;
    // The field's text as the user left it.
    void Typed(const std::string& text) { Text_ = text; }

    // The text to show once the user has left the field: the position that will be saved, in
    // the form a load would show it.
    std::string TextWhenLeft() const { return std::to_string(Position()); }
    // The user has left the field: it shows TextWhenLeft(), and the position it stands for
    // stays when later typing does not count.
    void Left();

    std::int16_t Position() const;
    void SetPosition(std::int16_t position);
    // Up (delta > 0) or down from the position, wrapping or stopping at the ends; a stored
    // value outside the range steps back into it.
    void Step(int delta);

    // The text as a whole number: an optional sign and decimal digits, with blanks around;
    // nothing for anything else or beyond the range of int. Full-width digits (０-９, what a
    // Japanese input method gives) count as digits.
    static bool WholeNumber(const std::string& text, int& value);

private:
    std::int16_t Minimum = 0;
    std::int16_t Maximum = 100;
    std::int16_t Last = 0;
    bool Wrap_ = true;
    int MaxLength_ = 0;
    std::string Text_ = "0";
};

}  // namespace mirtel
