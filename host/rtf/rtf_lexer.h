#pragma once
// Splits RTF into tokens: group braces, control words with their optional number, control
// symbols, text bytes (literal or written as \'hh) and skipped binary data (\binN). It
// reads every byte once, never past the end, and turns any byte soup into tokens.
#include <QByteArrayView>
#include <string_view>

namespace host {

struct RtfToken {
    enum class Kind { End, GroupStart, GroupEnd, ControlWord, ControlSymbol, Byte, Binary };
    Kind kind = Kind::End;
    std::string_view word;     // ControlWord: its letters (at most kMaxWordLength)
    bool hasParameter = false; // ControlWord: a number followed the letters
    int parameter = 0;         // saturated to the int range
    unsigned char byte = 0;    // Byte: the text byte; ControlSymbol: the symbol
};

class RtfLexer {
public:
    static constexpr int kMaxWordLength = 32;

    explicit RtfLexer(QByteArrayView input) : input_(input) {}

    RtfToken Next();
    // True when binary data was announced longer than what is left of the input.
    bool cutShort() const { return cutShort_; }

private:
    RtfToken ReadControl();

    QByteArrayView input_;
    qsizetype pos_ = 0;
    bool cutShort_ = false;
    char word_[kMaxWordLength] = {};
};

} // namespace host
