/*
 * Loads RTF test files, runs the reader over them and looks things up in the finished documents.
 * Tests name a place by a snippet of its text: PositionOf turns it into a document position, and
 * both format lookups build on that. An absent snippet gives a default format and no failure, so a
 * format comparison means something only for text that occurs.
 */
#include "tests/host/rtf/rtf_test_support.h"
#include "tests/support/test_files.h"

#include <QTextBlock>
#include <QTextCursor>

namespace rtf_testing {

QByteArray Fixture(const QString& relative) {
    const QString path =
        relative.contains(u'/') ? relative : QStringLiteral("tests/data/rtf/") + relative;
    return testing_support::ReadWholeFile(QStringLiteral(CORVELLO_SOURCE_DIR "/") + path);
}

ReadDocument Read(const QByteArray& rtf, const host::RtfReadOptions& options) {
    ReadDocument read;
    read.result = host::ReadRtfDocument(rtf, *read.document, options);
    return read;
}

QStringList Paragraphs(const QTextDocument& document) {
    QStringList paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        paragraphs.append(block.text());
    return paragraphs;
}

int PositionOf(const QTextDocument& document, const QString& snippet) {
    const QTextCursor found = document.find(snippet, 0, QTextDocument::FindCaseSensitively);
    return found.isNull() ? -1 : found.selectionStart();
}

QTextCharFormat CharFormatOf(const QTextDocument& document, const QString& snippet) {
    const int position = PositionOf(document, snippet);
    if (position < 0)
        return {};
    const QTextBlock block = document.findBlock(position);
    // A fragment is a run of characters sharing one format, so the run around the position answers
    // for the snippet's first character.
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().contains(position))
            return it.fragment().charFormat();
    return {};
}

QTextBlockFormat BlockFormatOf(const QTextDocument& document, const QString& snippet) {
    const int position = PositionOf(document, snippet);
    return position < 0 ? QTextBlockFormat() : document.findBlock(position).blockFormat();
}

} // namespace rtf_testing
