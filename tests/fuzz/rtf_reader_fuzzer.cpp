// The RTF reader over arbitrary bytes (RTF comes from language containers, the installer and
// the news server). Whatever it builds must lay out, write back as RTF that reads into the
// same text and paragraphs, and take a second document inserted into its middle.
#include "host/rtf/plain_text.h"
#include "host/rtf/rich_text_format.h"
#include "host/rtf/rtf_reader.h"
#include "host/rtf/rtf_writer.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>

namespace {

// Text as the writer keeps it: placeholders of pictures and objects are left out.
QString WrittenText(const QTextDocument& document) {
    return document.toRawText().remove(QChar(QChar::ObjectReplacementCharacter));
}

} // namespace

// Fontconfig keeps its font caches until the process ends and Qt never frees them; they are
// not leaks of the code under test.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray rtf(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!host::LooksLikeRtf(rtf))
        rtf.prepend("{\\rtf1 "); // reach the parser, not only the check of the start

    QTextDocument document;
    if (!host::ReadRtfDocument(rtf, document).ok())
        std::abort();
    document.setTextWidth(300);
    document.documentLayout()->documentSize();

    QTextDocument back;
    if (!host::ReadRtfDocument(host::WriteRtf(document), back).ok() ||
        back.blockCount() != document.blockCount() || WrittenText(back) != WrittenText(document))
        std::abort();

    const int middle = back.characterCount() / 2;
    host::RichLinkAt(back, middle);
    host::PlainTextOf(back, 0, back.characterCount() - 1);
    QTextCursor cursor(&back);
    cursor.setPosition(middle);
    host::ReadRtf(rtf, cursor);
    host::WriteRtf(back, middle / 2, middle + 1);
    return 0;
}
