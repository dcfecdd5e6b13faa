#pragma once
// The lines of a rich edit (one line per paragraph), and loading and saving its whole content
// or its selection as RTF or plain text, through a conversion object chosen by file extension.
#include "host/exceptions.h"
#include "host/rtf/plain_text.h"
#include "host/strings.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace host {
class Stream;
}

namespace XLoom {

class TXCustomRichEdit;

// A control could not load or save its content.
class EOutOfResources : public host::Exception {
public:
    using Exception::Exception;
};

enum TXRichStreamMode : uint8_t { smSelection = 1, smPlainRtf = 2, smNoObjects = 4, smUnicode = 8 };
using TXRichStreamModes = uint8_t;

// Turns the bytes of a stream into what the control reads and back; the plain conversion
// copies them unchanged.
class TXConversion {
public:
    virtual ~TXConversion() = default;
    virtual qint64 ConvertReadStream(host::Stream* stream, char* buffer, qint64 count);
    virtual qint64 ConvertWriteStream(host::Stream* stream, const char* buffer, qint64 count);
};
using TXConversionClass = std::function<std::unique_ptr<TXConversion>()>;

// Registers the conversion for files whose extension (lower case, without the dot) is Ext;
// "txt" and "rtf" are registered from the start with the plain conversion.
void RegisterConversionFormat(const QString& ext, TXConversionClass conversionClass);
// The conversion registered for Ext, else that of "txt".
TXConversionClass ConversionClassOf(const QString& ext);

// The clipboard formats of rich text.
extern const char* const kRichTextFormatMime;         // "text/rtf"
extern const char* const kRichTextWithoutObjectsMime; // for "Rich Text Format Without Objects"

class TXRichEditStrings : public host::Strings {
public:
    explicit TXRichEditStrings(TXCustomRichEdit* richEdit) : richEdit_(richEdit) {}
    TXRichEditStrings(const TXRichEditStrings&) = delete;
    TXRichEditStrings& operator=(const TXRichEditStrings&) = delete;

    bool PlainText() const { return plainText_; }
    void SetPlainText(bool value) { plainText_ = value; }
    TXRichStreamModes StreamModes() const { return modes_; }
    void SetStreamModes(TXRichStreamModes value) { modes_ = value; }
    // The conversion the strings own; none until a file is read or written, or one is set.
    TXConversion* Converter() const { return converter_.get(); }
    void SetConverter(std::unique_ptr<TXConversion> converter) {
        converter_ = std::move(converter);
    }

    // A last empty line is not counted.
    int Count() const;
    // The whole paragraph, without its break.
    QString Get(int index) const;
    void Put(int index, const QString& text);
    // Before line Index, or after the last line when Index is past it (nothing when the line
    // before is empty or missing).
    void Insert(int index, const QString& text);
    void Add(const QString& text) { Insert(Count(), text); }
    void AddStrings(const QStringList& lines);
    void Delete(int index);
    void Clear();
    // Lines joined by CR LF.
    QString Text() const;
    // Replaces the content without reporting a change.
    void SetText(const QString& text);
    void BeginUpdate();
    void EndUpdate();

    QStringList GetLines() const override;
    void SetLines(const QStringList& lines) override;

    // Reads from the stream's position: RTF (a second attempt as plain text when the bytes
    // are not RTF) or plain text in the encoding given or named by a byte-order mark, else
    // ANSI. Replaces the content, or the selection with smSelection. Raises EOutOfResources
    // "Failed to Load Stream".
    void LoadFromStream(host::Stream* stream,
                        std::optional<host::TextEncoding> encoding = std::nullopt);
    // Writes the content, or the selection with smSelection. Plain text gets the encoding's
    // byte-order mark when an encoding is given. Raises EOutOfResources "Failed to Save Stream".
    void SaveToStream(host::Stream* stream,
                      std::optional<host::TextEncoding> encoding = std::nullopt);
    void LoadFromFile(const QString& fileName,
                      std::optional<host::TextEncoding> encoding = std::nullopt);
    // An existing file is replaced only once the new content is complete.
    void SaveToFile(const QString& fileName,
                    std::optional<host::TextEncoding> encoding = std::nullopt);

private:
    bool loadBytes(const QByteArray& bytes, bool asPlainText,
                   std::optional<host::TextEncoding> encoding);
    void insertPlainText(const QString& text, bool replaceSelection);
    std::unique_ptr<TXConversion>* adoptConverterFor(const QString& fileName);
    // The strings' own conversion, else a plain one made for one call and held in Fresh.
    TXConversion* conversion(std::unique_ptr<TXConversion>& fresh) const;

    TXCustomRichEdit* richEdit_;
    bool plainText_ = false;
    TXRichStreamModes modes_ = 0;
    std::unique_ptr<TXConversion> converter_;
    int updateCount_ = 0;
};

} // namespace XLoom
