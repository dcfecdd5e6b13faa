/*
 * Turns bytes in a document's legacy code page into text, and maps a font charset number to such a
 * page. Decode reads Windows-1252 and symbol text without a converter; other pages go through
 * ConverterFor, which opens a converter on first use and keeps it in converters_ for later runs. A
 * page with no usable converter still decodes, with its ASCII intact.
 */
#include "host/rtf/code_pages.h"
#include "host/windows_1252.h"

#include <QStringDecoder>

namespace host {

namespace {

// Converter names for the code pages that documents name; others are not asked for, so
// input cannot make us open converters by arbitrary names.
const char* ConverterName(int codePage) {
    switch (codePage) {
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 852:
        return "IBM852";
    case 866:
        return "IBM866";
    case 874:
        return "windows-874";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 1250:
        return "windows-1250";
    case 1251:
        return "windows-1251";
    case 1253:
        return "windows-1253";
    case 1254:
        return "windows-1254";
    case 1255:
        return "windows-1255";
    case 1256:
        return "windows-1256";
    case 1257:
        return "windows-1257";
    case 1258:
        return "windows-1258";
    case 10000:
        return "macintosh";
    default:
        return nullptr;
    }
}

// Gives one character per byte, so the length is kept: the bytes 41 E9 42 become A, U+FFFD, B, and
// a double-byte character can leave two marks.
QString Replaced(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        text[i] = b < 0x80 ? QChar(b) : QChar(QChar::ReplacementCharacter);
    }
    return text;
}

} // namespace

// A charset not listed gives 0, a page for which ConverterName has no name.
int CodePageOfCharset(int charset) {
    switch (charset) {
    case 2:
        return kCodePageSymbol;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 255:
        return 437;
    default:
        return 0;
    }
}

CodePageDecoder::CodePageDecoder() = default;
CodePageDecoder::~CodePageDecoder() = default;

// The pointer stays owned by converters_; null means the page cannot be converted.
QStringDecoder* CodePageDecoder::ConverterFor(int codePage) {
    auto found = converters_.find(codePage);
    if (found == converters_.end()) {
        std::unique_ptr<QStringDecoder> converter;
        if (codePage == kCodePageUtf8)
            converter = std::make_unique<QStringDecoder>(QStringConverter::Utf8,
                                                         QStringConverter::Flag::Stateless);
        else if (const char* name = ConverterName(codePage))
            converter = std::make_unique<QStringDecoder>(name, QStringConverter::Flag::Stateless);
        // Qt may not support a name on this system; dropping the invalid converter leaves null as
        // the single sign of failure.
        if (converter && !converter->isValid())
            converter.reset();
        // A null is stored too, so an unsupported page is not tried again on every run.
        found = converters_.emplace(codePage, std::move(converter)).first;
    }
    return found->second.get();
}

// Asking may open and cache the converter that Decode then uses.
bool CodePageDecoder::Knows(int codePage) {
    return codePage == kCodePageWindows1252 || codePage == kCodePageSymbol ||
           ConverterFor(codePage) != nullptr;
}

QString CodePageDecoder::Decode(int codePage, const QByteArray& bytes) {
    if (codePage == kCodePageWindows1252)
        return Windows1252ToText(bytes);
    // Byte B7 reads as a middle dot in Windows-1252 but is the bullet in symbol text, so it
    // becomes U+2022.
    if (codePage == kCodePageSymbol)
        return Windows1252ToText(bytes).replace(QChar(0x00B7), QChar(0x2022));
    QStringDecoder* converter = ConverterFor(codePage);
    if (!converter)
        return Replaced(bytes);
    // Stateless: a run cut inside a multi-byte character is not carried into the next,
    // unrelated run.
    converter->resetState();
    return converter->decode(bytes);
}

} // namespace host
