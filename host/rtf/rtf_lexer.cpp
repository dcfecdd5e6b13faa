/*
 * Walks the input once and hands out one token per call of Next, which leaves whatever starts with
 * a backslash to ReadControl. Once the input is used up, further calls keep returning End. The
 * word of a token is usually a view into word_, so it holds only until the next control word is
 * read; a caller that needs it longer must copy it.
 */
#include "host/rtf/rtf_lexer.h"

#include "host/hex_digit.h"

#include <limits>

namespace host {

namespace {

// Range tests on ASCII, so a byte above 7F never counts as a letter, whatever the locale.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

RtfToken Token(RtfToken::Kind kind) {
    RtfToken token;
    token.kind = kind;
    return token;
}

} // namespace

RtfToken RtfLexer::Next() {
    while (pos_ < input_.size()) {
        const char c = input_[pos_];
        switch (c) {
        case '{':
            ++pos_;
            return Token(RtfToken::Kind::GroupStart);
        case '}':
            ++pos_;
            return Token(RtfToken::Kind::GroupEnd);
        case '\\':
            return ReadControl();
        case '\r':
        case '\n':
            ++pos_; // line ends in RTF source carry no meaning
            continue;
        default: {
            ++pos_;
            RtfToken token = Token(RtfToken::Kind::Byte);
            token.byte = static_cast<unsigned char>(c);
            return token;
        }
        }
    }
    return Token(RtfToken::Kind::End);
}

RtfToken RtfLexer::ReadControl() {
    ++pos_; // the backslash
    if (pos_ >= input_.size())
        return Token(RtfToken::Kind::End);
    const char first = input_[pos_];
    if (!IsLetter(first)) {
        ++pos_;
        // Of a CR LF only the CR is taken here; Next skips the LF, so the pair makes one
        // paragraph.
        if (first == '\r' || first == '\n') {
            // A backslash before a line end is a paragraph mark.
            RtfToken token = Token(RtfToken::Kind::ControlWord);
            token.word = "par";
            return token;
        }
        if (first == '\'') {
            // \'e9 gives 14 * 16 + 9 = 233. One digit is enough, so \'4g is byte 4 followed by the
            // letter g; with no digit the quote comes back as a control symbol.
            int value = 0, digits = 0;
            while (digits < 2 && pos_ < input_.size() && host::HexDigitValue(input_[pos_]) >= 0) {
                value = value * 16 + host::HexDigitValue(input_[pos_++]);
                ++digits;
            }
            if (digits > 0) {
                RtfToken token = Token(RtfToken::Kind::Byte);
                token.byte = static_cast<unsigned char>(value);
                return token;
            }
        }
        RtfToken token = Token(RtfToken::Kind::ControlSymbol);
        token.byte = static_cast<unsigned char>(first);
        return token;
    }

    int length = 0;
    while (pos_ < input_.size() && IsLetter(input_[pos_])) {
        if (length < kMaxWordLength)
            word_[length++] = input_[pos_];
        ++pos_; // letters past the longest word are read and dropped
    }
    RtfToken token = Token(RtfToken::Kind::ControlWord);
    token.word = std::string_view(word_, size_t(length));

    bool negative = false;
    // A minus counts only before a digit; otherwise it stays in the input as text.
    if (pos_ + 1 < input_.size() && input_[pos_] == '-' && IsDigit(input_[pos_ + 1])) {
        negative = true;
        ++pos_;
    }
    if (pos_ < input_.size() && IsDigit(input_[pos_])) {
        long long value = 0;
        while (pos_ < input_.size() && IsDigit(input_[pos_])) {
            // Digits past the int range are read but no longer added, which keeps the value far
            // inside long long: 99999999999 ends as 2147483647.
            if (value <= std::numeric_limits<int>::max())
                value = value * 10 + (input_[pos_] - '0');
            ++pos_;
        }
        if (negative)
            value = -value;
        if (value > std::numeric_limits<int>::max())
            value = std::numeric_limits<int>::max();
        if (value < std::numeric_limits<int>::min())
            value = std::numeric_limits<int>::min();
        token.hasParameter = true;
        token.parameter = int(value);
    }
    // Only one space is taken; a second one is text.
    if (pos_ < input_.size() && input_[pos_] == ' ')
        ++pos_; // the space that ends a control word belongs to it

    // The data starts right after that space and may hold braces or backslashes, which must not be
    // read as RTF. For \bin10 with 4 bytes left, 4 are skipped, cutShort_ is set and the token
    // still carries 10.
    if (token.word == "bin") {
        // Binary data follows: skipped here, and never farther than the input reaches.
        const qsizetype length = token.hasParameter && token.parameter > 0 ? token.parameter : 0;
        const qsizetype left = input_.size() - pos_;
        if (length > left)
            cutShort_ = true;
        pos_ += std::min(length, left);
        RtfToken binary = Token(RtfToken::Kind::Binary);
        binary.parameter = token.parameter;
        return binary;
    }
    return token;
}

} // namespace host
