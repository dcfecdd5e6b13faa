#pragma once
// Puts what the RTF reader has read into a document through a QTextCursor: runs of text,
// placeholders, paragraphs with their layout and lists. Paragraph formatting is applied when
// the paragraph ends, as RTF gives it.
#include "host/rtf/rich_text_format.h"
#include "host/rtf/rtf_reader_state.h"

#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextList>

namespace host::rtf_detail {

class DocumentBuilder {
public:
    // OwnsFirstBlock: the reader may set the layout of the block the cursor starts in (it
    // does when it fills a whole document).
    DocumentBuilder(QTextCursor& cursor, bool ownsFirstBlock);

    void AppendText(const QString& text, const QTextCharFormat& format);
    void AppendPlaceholder(RichPlaceholderKind kind, QSizeF size, QTextCharFormat format);
    int Position() const { return cursor_.position(); }
    // Text between Start and the current position is the written-out number of the
    // paragraph, dropped when the paragraph is numbered by the reader itself.
    void MarkFallbackNumber(int start);
    void EndParagraph(const ParagraphState& paragraph, const QTextCharFormat& markFormat);
    // The last paragraph, which ends without a paragraph mark.
    void Finish(const ParagraphState& paragraph);

    int placeholders() const { return placeholders_; }

private:
    void ApplyLayout(const ParagraphState& paragraph);

    QTextCursor& cursor_;
    bool ownsBlock_;
    QList<std::pair<int, int>> fallbackRanges_;
    QPointer<QTextList> list_;
    Numbering listNumbering_;
    int placeholders_ = 0;
};

} // namespace host::rtf_detail
