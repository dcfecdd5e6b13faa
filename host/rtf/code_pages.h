#pragma once
// The code pages of RTF text: the document's \ansicpgN and the character sets of its fonts.
// Windows-1252 uses the project's own table; the other common Windows, DOS and Mac code pages
// go through Qt's converters where this Qt build has them. Bytes of a code page that cannot
// be decoded become U+FFFD (ASCII stays readable).
#include <QByteArray>
#include <QString>
#include <map>
#include <memory>

class QStringDecoder;

namespace host {

constexpr int kCodePageWindows1252 = 1252;
// Fonts of the symbol character set: Windows-1252, except that byte B7 is the bullet it
// draws (lists written by word processors fall back to it).
constexpr int kCodePageSymbol = 42;
constexpr int kCodePageUtf8 = 65001;

// The code page of a font character set (\fcharsetN); 0 for the ANSI and default sets and
// for sets that have none of their own, which then use the document's code page.
int CodePageOfCharset(int charset);

// Decodes runs of bytes; keeps one converter per code page it has met.
class CodePageDecoder {
public:
    CodePageDecoder();
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;

    QString Decode(int codePage, const QByteArray& bytes);
    // Whether the code page decodes to more than ASCII and replacement characters.
    bool Knows(int codePage);

private:
    QStringDecoder* ConverterFor(int codePage);
    std::map<int, std::unique_ptr<QStringDecoder>> converters_;
};

} // namespace host
