/*
 * Presents the control's document as numbered lines and moves its content in and out as bytes.
 * Line edits find a block by number and change it through a text cursor. A load collects the
 * converted bytes, tries RTF unless plain text is set, trims the result to the control's limit and
 * reports the change; a save builds the whole output before writing it in one call. The file
 * methods wrap the stream methods with a conversion picked by extension. Bulk edits raise hold
 * flags that live on the control, so nested work has to respect their earlier value.
 */
#include "appframe/richedit/rich_edit_strings.h"

#include "appframe/richedit/rich_edit.h"
#include "host/exceptions.h"
#include "host/file_replacement.h"
#include "host/file_stream.h"
#include "host/owned.h"
#include "host/rtf/rtf_reader.h"
#include "host/rtf/rtf_writer.h"
#include "host/stream.h"

#include <QFileInfo>
#include <QMap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace XLoom {

const char* const kRichTextFormatMime = "text/rtf";
const char* const kRichTextWithoutObjectsMime = "text/x-rtf-without-objects";

namespace {

const QString kLoadFailed = QStringLiteral("Failed to Load Stream");
const QString kSaveFailed = QStringLiteral("Failed to Save Stream");
constexpr qint64 kReadChunk = 64 * 1024;

// The map is built on the first call, so a registration made during another file's static
// initialisation already finds it with its two default entries.
QMap<QString, TXConversionClass>& ConversionFormats() {
    static QMap<QString, TXConversionClass> formats{
        {QStringLiteral("txt"), [] { return std::make_unique<TXConversion>(); }},
        {QStringLiteral("rtf"), [] { return std::make_unique<TXConversion>(); }},
    };
    return formats;
}

QString ExtensionOf(const QString& fileName) {
    return QFileInfo(fileName).suffix().toLower();
}

// Removes text past the control's limit.
void TrimToLimit(QTextDocument* document, int limit) {
    // characterCount includes the final paragraph separator, so an empty document has length 0
    // here. With a limit of 5, "abcdefg" has length 7 and loses "fg".
    const int length = document->characterCount() - 1;
    if (length <= limit)
        return;
    QTextCursor cursor(document);
    cursor.setPosition(limit);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

} // namespace

qint64 TXConversion::ConvertReadStream(host::Stream* stream, char* buffer, qint64 count) {
    return stream->Read(buffer, count);
}

qint64 TXConversion::ConvertWriteStream(host::Stream* stream, const char* buffer, qint64 count) {
    return stream->Write(buffer, count);
}

void RegisterConversionFormat(const QString& ext, TXConversionClass conversionClass) {
    ConversionFormats().insert(ext.toLower(), std::move(conversionClass));
}

TXConversionClass ConversionClassOf(const QString& ext) {
    const auto& formats = ConversionFormats();
    const auto found = formats.constFind(ext.toLower());
    // The fallback is looked up on each call, so registering "txt" again also changes the
    // conversion used for unknown extensions.
    return found != formats.constEnd() ? *found : formats.value(QStringLiteral("txt"));
}

// ---- lines ----

int TXRichEditStrings::Count() const {
    const QTextDocument* document = richEdit_->document();
    int count = document->blockCount();
    // A block's length includes its separator, so 1 means an empty paragraph. "a", "b" and an
    // empty last paragraph are three blocks but count as 2 lines; an empty document counts as 0.
    if (document->lastBlock().length() <= 1)
        --count;
    return count;
}

QString TXRichEditStrings::Get(int index) const {
    const QTextBlock block = richEdit_->document()->findBlockByNumber(index);
    return block.isValid() ? block.text() : QString();
}

void TXRichEditStrings::Put(int index, const QString& text) {
    const QTextBlock block = richEdit_->document()->findBlockByNumber(index);
    if (!block.isValid())
        return;
    QTextCursor cursor = richEdit_->textCursor();
    cursor.setPosition(block.position());
    // Stops one short of the block's length to leave the paragraph break out of the selection;
    // replacing the break too would join this line to the next. The control's own cursor is moved
    // because SetSelText takes no position.
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    richEdit_->setTextCursor(cursor);
    richEdit_->ReplacingLines = true;
    richEdit_->SetSelText(text);
    richEdit_->ReplacingLines = false;
}

void TXRichEditStrings::Insert(int index, const QString& text) {
    QTextDocument* document = richEdit_->document();
    QTextCursor cursor(document);
    const QString clean =
        host::DocumentSafeText(host::DecodePlainText(text.toUtf8(), host::TextEncoding::Utf8));
    // Add passes Count(), which is the number of the empty last paragraph when there is one. The
    // line is then valid, the text goes in front of it, and the empty paragraph stays last. This
    // is also how the first line enters an empty document.
    const QTextBlock line = index >= 0 ? document->findBlockByNumber(index) : QTextBlock();
    if (line.isValid()) {
        cursor.setPosition(line.position());
        cursor.insertText(clean + QLatin1Char('\n'));
        return;
    }
    const QTextBlock before = index > 0 ? document->findBlockByNumber(index - 1) : QTextBlock();
    // Reached when Index names no paragraph. With lines "a" and "b", index 2 finds "b" before it
    // and appends, while index 5 finds nothing and the call has no effect, as with a negative
    // index.
    if (!before.isValid() || before.length() <= 1)
        return;
    // The position just before the last line's separator, so the new break and text follow that
    // line's own text.
    cursor.setPosition(before.position() + before.length() - 1);
    cursor.insertText(QLatin1Char('\n') + clean);
}

void TXRichEditStrings::AddStrings(const QStringList& lines) {
    // The earlier value is kept and put back, not simply cleared, so that a caller already holding
    // selection changes still holds them afterwards.
    const bool held = std::exchange(richEdit_->HoldSelectionChange, true);
    BeginUpdate();
    for (const QString& line : lines)
        Add(line);
    EndUpdate();
    richEdit_->HoldSelectionChange = held;
}

void TXRichEditStrings::Delete(int index) {
    const QTextBlock block = richEdit_->document()->findBlockByNumber(index);
    if (!block.isValid())
        return;
    QTextCursor cursor(richEdit_->document());
    cursor.setPosition(block.position());
    const QTextBlock next = block.next();
    // Selecting up to the next block's start takes the break along, so the line vanishes. The last
    // line has no break of its own to take: deleting "b" from "a", "b" leaves an empty last
    // paragraph, which Count leaves out, giving 1.
    cursor.setPosition(next.isValid() ? next.position() : block.position() + block.length() - 1,
                       QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void TXRichEditStrings::Clear() {
    richEdit_->Clear();
}

QString TXRichEditStrings::Text() const {
    // The last line gets a CR LF as well: "a", "b" gives "a\r\nb\r\n", and a document with no
    // counted lines gives an empty string.
    return GetLines().join(QStringLiteral("\r\n")) + (Count() > 0 ? QStringLiteral("\r\n") : "");
}

void TXRichEditStrings::SetText(const QString& text) {
    const bool held = std::exchange(richEdit_->HoldChange, true);
    richEdit_->Clear();
    insertPlainText(host::DecodePlainText(text.toUtf8(), host::TextEncoding::Utf8), false);
    richEdit_->HoldChange = held;
}

void TXRichEditStrings::BeginUpdate() {
    // Calls nest: only the outermost one stops the repainting, and only for a visible control.
    // Each call needs its EndUpdate, or the viewport stays frozen.
    if (updateCount_++ == 0 && richEdit_->isVisible())
        richEdit_->viewport()->setUpdatesEnabled(false);
}

void TXRichEditStrings::EndUpdate() {
    // An EndUpdate without a BeginUpdate is ignored, which keeps the count from going negative.
    // The outermost one turns updates on without testing visibility, since the control may have
    // been hidden in between.
    if (updateCount_ == 0 || --updateCount_ > 0)
        return;
    richEdit_->viewport()->setUpdatesEnabled(true);
    richEdit_->viewport()->update();
}

QStringList TXRichEditStrings::GetLines() const {
    QStringList lines;
    const int count = Count();
    for (int i = 0; i < count; ++i)
        lines.append(Get(i));
    return lines;
}

void TXRichEditStrings::SetLines(const QStringList& lines) {
    SetText(lines.join(QLatin1Char('\n')));
}

// ---- streams ----

void TXRichEditStrings::insertPlainText(const QString& text, bool replaceSelection) {
    QTextDocument* document = richEdit_->document();
    QTextCursor cursor = replaceSelection ? richEdit_->textCursor() : QTextCursor(document);
    if (!replaceSelection) {
        document->clear();
        cursor = QTextCursor(document);
    }
    // The edit block makes the insertion a single undo step, including the removal of a selection
    // it replaces.
    cursor.beginEditBlock();
    cursor.insertText(host::DocumentSafeText(text), richEdit_->DefaultCharFormat());
    cursor.endEditBlock();
}

bool TXRichEditStrings::loadBytes(const QByteArray& bytes, bool asPlainText,
                                  std::optional<host::TextEncoding> encoding) {
    const bool selection = modes_ & smSelection;
    if (asPlainText) {
        insertPlainText(host::DecodePlainText(bytes, encoding), selection);
        return true;
    }
    host::RtfReadOptions options;
    options.skipObjects = modes_ & smNoObjects;
    host::RtfReadResult result;
    if (selection) {
        QTextCursor cursor = richEdit_->textCursor();
        result = host::ReadRtf(bytes, cursor, options);
    } else {
        result = host::ReadRtfDocument(bytes, *richEdit_->document(), options);
    }
    // Thrown instead of returned as false, because false makes LoadFromStream try the same bytes
    // again as plain text.
    if (result.status == host::RtfReadStatus::TooLarge)
        throw EOutOfResources(kLoadFailed);
    return result.ok();
}

void TXRichEditStrings::LoadFromStream(host::Stream* stream,
                                       std::optional<host::TextEncoding> encoding) {
    std::unique_ptr<TXConversion> fresh;
    TXConversion* converter = conversion(fresh);
    QByteArray bytes;
    try {
        for (;;) {
            const qint64 size = bytes.size();
            // Tested before each read, so the buffer grows past the limit by one chunk at most
            // before the load is refused.
            if (size > host::kMaxRtfBytes)
                throw EOutOfResources(kLoadFailed);
            bytes.resize(size + kReadChunk);
            const qint64 got =
                converter->ConvertReadStream(stream, bytes.data() + size, kReadChunk);
            // Cuts the buffer back to what was really read. A short read is not the end: after 10
            // bytes the loop asks again, and only zero or a negative result stops it.
            bytes.resize(size + std::max<qint64>(got, 0));
            if (got <= 0)
                break;
        }
    } catch (const EOutOfResources&) {
        // EOutOfResources is itself a host::Exception, so this handler has to come first; the next
        // one turns the other host exceptions into the load failure callers expect.
        throw;
    } catch (const host::Exception&) {
        throw EOutOfResources(kLoadFailed);
    }
    // An encoding passed by the caller wins over the byte-order mark, which is looked for only
    // when none was given.
    if (!encoding)
        encoding = host::EncodingOfPreamble(bytes);

    const bool held = std::exchange(richEdit_->HoldChange, true);
    bool loaded = loadBytes(bytes, plainText_, encoding);
    if (!loaded && !plainText_) // not RTF: a second attempt as plain text
        loaded = loadBytes(bytes, true, encoding);
    richEdit_->HoldChange = held;
    if (!loaded)
        throw EOutOfResources(kLoadFailed);
    // The limit applies to the whole document, so after loading into a selection the text cut off
    // is that at the document's end, not necessarily the text just loaded.
    TrimToLimit(richEdit_->document(), richEdit_->TextLimit());
    if (!(modes_ & smSelection)) { // a new content is shown from its start
        QTextCursor start(richEdit_->document());
        richEdit_->setTextCursor(start);
        richEdit_->ensureCursorVisible();
    }
    richEdit_->DeliverChanged();
}

void TXRichEditStrings::SaveToStream(host::Stream* stream,
                                     std::optional<host::TextEncoding> encoding) {
    std::unique_ptr<TXConversion> fresh;
    TXConversion* converter = conversion(fresh);
    const QTextDocument& document = *richEdit_->document();
    int from = 0;
    // The final paragraph separator is left out of the range, as in TrimToLimit.
    int to = document.characterCount() - 1;
    if (modes_ & smSelection) {
        const QTextCursor selection = richEdit_->textCursor();
        from = selection.selectionStart();
        to = selection.selectionEnd();
    }
    QByteArray bytes;
    if (plainText_) {
        const host::TextEncoding chosen = encoding.value_or(host::TextEncoding::Ansi);
        bytes = host::EncodePlainText(host::PlainTextOf(document, from, to), chosen,
                                      encoding.has_value());
    } else {
        bytes =
            modes_ & smSelection ? host::WriteRtf(document, from, to) : host::WriteRtf(document);
    }
    try {
        // A short write counts as a failure. A conversion that changes the length of the data must
        // therefore still return the count it was given, not the number of bytes it put in the
        // stream.
        if (converter->ConvertWriteStream(stream, bytes.constData(), bytes.size()) != bytes.size())
            throw EOutOfResources(kSaveFailed);
    } catch (const EOutOfResources&) {
        throw;
    } catch (const host::Exception&) {
        throw EOutOfResources(kSaveFailed);
    }
}

TXConversion* TXRichEditStrings::conversion(std::unique_ptr<TXConversion>& fresh) const {
    // The pointer returned is valid only while the owner lives: the strings' member here, or the
    // caller's local Fresh below, which is never adopted.
    if (converter_)
        return converter_.get();
    fresh = std::make_unique<TXConversion>();
    return fresh.get();
}

std::unique_ptr<TXConversion>* TXRichEditStrings::adoptConverterFor(const QString& fileName) {
    // Null tells the caller that the conversion was there before and must survive a failure. A
    // conversion adopted for one file stays after success, so a later file with another extension
    // uses it too until SetConverter changes it.
    if (converter_)
        return nullptr;
    converter_ = ConversionClassOf(ExtensionOf(fileName))();
    return &converter_;
}

void TXRichEditStrings::LoadFromFile(const QString& fileName,
                                     std::optional<host::TextEncoding> encoding) {
    std::unique_ptr<TXConversion>* adopted = adoptConverterFor(fileName);
    try {
        host::Owned<host::FileStream> stream(
            host::Construct<host::FileStream>(fileName, host::FileMode::OpenRead));
        LoadFromStream(stream.get(), encoding);
    } catch (...) {
        // Drops only a conversion adopted by this call, so a failed load does not decide the
        // conversion of the next file.
        if (adopted)
            adopted->reset();
        throw;
    }
    richEdit_->SetTextLimit(0x7FFFFFF0);
    richEdit_->DeliverChanged();
}

void TXRichEditStrings::SaveToFile(const QString& fileName,
                                   std::optional<host::TextEncoding> encoding) {
    std::unique_ptr<TXConversion>* adopted = adoptConverterFor(fileName);
    host::Owned<host::FileStream> replacement;
    try {
        replacement.reset(host::CreateReplacementFile(fileName));
        bool saved = false;
        try {
            SaveToStream(replacement.get(), encoding);
            saved = true;
        } catch (...) {
            // Ends the replacement as not saved before the error travels on, so the target file is
            // not exchanged for partial content.
            host::FinishReplacementFile(replacement.get(), fileName, false);
            throw;
        }
        // Stands outside the inner try, so that a failed exchange throws without finishing the
        // same replacement a second time. The outer handler still drops an adopted conversion.
        if (saved && !host::FinishReplacementFile(replacement.get(), fileName, true))
            throw EOutOfResources(kSaveFailed);
    } catch (...) {
        if (adopted)
            adopted->reset();
        throw;
    }
}

} // namespace XLoom
