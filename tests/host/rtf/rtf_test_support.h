#pragma once
// Reading RTF fixtures and looking into the documents the reader builds.
#include "host/rtf/rtf_reader.h"
#include "tests/support/qt_printers.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextDocument>
#include <memory>

namespace rtf_testing {

// A file of tests/data/rtf, or of the source tree when Relative has a folder.
QByteArray Fixture(const QString& relative);

struct ReadDocument {
    std::unique_ptr<QTextDocument> document = std::make_unique<QTextDocument>();
    host::RtfReadResult result;
};
ReadDocument Read(const QByteArray& rtf, const host::RtfReadOptions& options = {});

// The text of every paragraph.
QStringList Paragraphs(const QTextDocument& document);
// The position where Snippet first occurs; -1 when it does not.
int PositionOf(const QTextDocument& document, const QString& snippet);
// The format of the first character of Snippet, and of the paragraph holding it.
QTextCharFormat CharFormatOf(const QTextDocument& document, const QString& snippet);
QTextBlockFormat BlockFormatOf(const QTextDocument& document, const QString& snippet);

} // namespace rtf_testing
