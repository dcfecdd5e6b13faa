// The program's English documents and the RTF fixtures drawn as the help window shows them,
// into build/screens/ for anyone to look at.
#include "tests/host/rtf/rtf_test_support.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <gtest/gtest.h>

using namespace rtf_testing;

namespace {

// The width of the help window's text.
constexpr int kHelpTextWidth = 568;

QImage Render(QTextDocument& document) {
    document.setTextWidth(kHelpTextWidth);
    const QSizeF size = document.size();
    QImage image(kHelpTextWidth, int(std::ceil(size.height())), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    document.drawContents(&painter);
    return image;
}

int InkedRows(const QImage& image) {
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        rows += std::any_of(line, line + image.width(), [](QRgb p) { return qGray(p) < 200; });
    }
    return rows;
}

TEST(RtfRender, DocumentsDrawAsTheHelpWindowShowsThem) {
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(CORVELLO_SCREENS_DIR)));
    for (const char* file :
         {"resources/lang/en/kvthelp.rtf", "resources/lang/en/kvtlicense.rtf",
          "resources/lang/en/kvtcardhelp.rtf", "headings.rtf", "lists.rtf", "tabs.rtf",
          "codepages.rtf", "unicode.rtf", "links.rtf", "object.rtf", "picture.rtf"}) {
        ReadDocument read = Read(Fixture(QLatin1String(file)));
        ASSERT_TRUE(read.result.ok()) << file;
        EXPECT_FALSE(read.result.truncated) << file;
        const QImage image = Render(*read.document);
        // Every paragraph with text leaves ink; a document is taller than its paragraphs.
        int written = 0;
        for (QTextBlock block = read.document->begin(); block.isValid(); block = block.next())
            written += !block.text().trimmed().isEmpty();
        EXPECT_GE(InkedRows(image), written * 6) << file;
        EXPECT_GT(image.height(), written * 12) << file;
        const QString name = QString::fromLatin1(file).section(u'/', -1).remove(".rtf");
        EXPECT_TRUE(image.save(QStringLiteral(CORVELLO_SCREENS_DIR "/rtf_") + name + ".png"))
            << file;
    }
}

} // namespace
