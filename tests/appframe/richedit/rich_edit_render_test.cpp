// Drawing a rich edit: rendering RTF into a picture (empty, fitting, overflowing), printing
// page by page, and the English help document shown in the control as the help window
// shows it (build/screens/rich_edit_help.png).
#include "appframe/richedit/rich_text_pages.h"
#include "tests/appframe/richedit/rich_edit_fixtures.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>

using namespace XLoom;
using namespace rich_edit_testing;

namespace {

// One row of the table: the RTF to draw, the height limit for the picture including its margins,
// and whether the renderer should report that everything fitted.
struct RenderCase {
    const char* name;
    QByteArray rtf;
    int height;
    bool fits;
};

class RenderTable : public ui_testing::UiTest, public ::testing::WithParamInterface<RenderCase> {};

// Margins 5, 4, 7, 6 (left, top, right, bottom) at width 300.
TEST_P(RenderTable, DrawsTheWholeLinesThatFit) {
    const RenderCase& c = GetParam();
    QWidget owner;
    QImage oneLine;
    // The expected heights depend on the font in use, so a single line is drawn first to measure
    // them. The picture ends right after its last line, without the bottom margin, so taking off
    // the top margin of 4 leaves the line height.
    ASSERT_TRUE(RenderRichTextToBitmap(&owner, QString::fromLatin1(ParagraphsRtf(1)), oneLine, 300,
                                       600, 5, 4, 7, 6));
    const int lineHeight = oneLine.height() - 4;
    // Without a plausible line height the division below would give a meaningless number of lines.
    // It also makes the row of height 12 certain to hold none, since only 12 - 4 - 6 = 2 pixels
    // remain for text.
    ASSERT_GT(lineHeight, 5);

    // Starts as a real 10 x 10 picture, so a null result later shows that the call reset it and
    // did not just leave it alone.
    QImage bitmap(10, 10, QImage::Format_RGB32);
    EXPECT_EQ(RenderRichTextToBitmap(&owner, QString::fromLatin1(c.rtf), bitmap, 300, c.height, 5,
                                     4, 7, 6),
              c.fits);
    // ParagraphsRtf writes one break fewer than it has lines, hence the added 1. Empty input has
    // to be treated apart, or it would count as one line.
    const int lines = c.rtf.isEmpty() ? 0 : int(c.rtf.count("\\par")) + 1;
    // Only whole lines count. With a line height of 16, the row of height 100 has 90 pixels for
    // text and shows 90 / 16 = 5 lines, which makes a picture of 4 + 80 = 84 pixels.
    const int shown = std::min(lines, (c.height - 4 - 6) / lineHeight);
    // Two rows end here with opposite results: the empty document fits, while the two lines at
    // height 12 do not, yet both give a null picture.
    if (shown == 0) {
        EXPECT_TRUE(bitmap.isNull()); // height 0
        return;
    }
    EXPECT_EQ(bitmap.width(), 300);
    EXPECT_EQ(bitmap.height(), 4 + shown * lineHeight); // cut after the last whole line
    EXPECT_LE(bitmap.height(), c.height - 6);
    EXPECT_EQ(bitmap.pixelColor(1, 1), QColor(Qt::white));
    // Text was drawn, in the dark, inside the margins.
    bool ink = false;
    // Stops at the first dark pixel. The search begins inside the margins, so ink in the margins
    // alone would not pass.
    for (int y = 4; y < bitmap.height() && !ink; ++y)
        for (int x = 5; x < 300 - 7 && !ink; ++x)
            ink = qGray(bitmap.pixel(x, y)) < 100;
    EXPECT_TRUE(ink);
}

INSTANTIATE_TEST_SUITE_P(Rows, RenderTable,
                         ::testing::Values(RenderCase{"Empty", QByteArray(), 600, true},
                                           RenderCase{"Fits", ParagraphsRtf(3), 600, true},
                                           RenderCase{"Overflows", ParagraphsRtf(200), 100, false},
                                           RenderCase{"NotEvenOneLine", ParagraphsRtf(2), 12,
                                                      false}),
                         [](const auto& info) { return std::string(info.param.name); });

class RichEditDrawing : public ui_testing::UiTest {};

TEST_F(RichEditDrawing, PlainTextRendersAndMetafilesReportTheirHeight) {
    QWidget owner;
    QImage bitmap;
    EXPECT_TRUE(RenderRichTextToBitmap(&owner, QStringLiteral("News without markup"), bitmap, 200,
                                       600, 0, 0, 0, 0));
    EXPECT_GT(bitmap.height(), 0);

    QWidget window;
    EditPtr edit = MakeEdit(&window, ParagraphsRtf(3));
    QPicture picture;
    // The height goes in as the limit and comes back as the height used, so it has to be set again
    // before each call.
    int height = 600;
    EXPECT_TRUE(edit->DrawToMetafile(picture, 300, height, 0, 2, 0, 0));
    QImage drawn;
    // The same width, limit and margins as for the metafile, so the two ways of drawing must agree
    // on the height.
    EXPECT_TRUE(edit->DrawToBitmap(drawn, 300, 600, 0, 2, 0, 0));
    EXPECT_EQ(height, drawn.height());
    EXPECT_EQ(picture.boundingRect().height(), height);
    edit->Clear();
    height = 600;
    // With no text and no top margin nothing is left to take up height, and the call still reports
    // success.
    EXPECT_TRUE(edit->DrawToMetafile(picture, 300, height, 0, 0, 0, 0));
    EXPECT_EQ(height, 0);
}

TEST_F(RichEditDrawing, PrintsEveryLineOnceAcrossPages) {
    QWidget window;
    EditPtr edit = MakeEdit(&window, ParagraphsRtf(120));
    QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("out.pdf")));
    // The page count returned here is checked against a count made separately below with
    // LayoutCopy and FitLines.
    const int pages = PrintRichText(*edit->document(), printer, QRect(), edit->palette());
    // The pages hold the lines in turn: as many pages as the lines need at that height.
    const std::unique_ptr<QTextDocument> copy =
        LayoutCopy(*edit->document(),
                   printer.pageRect(QPrinter::DevicePixel).width() * 96.0 / printer.resolution());
    // Converts device pixels to units of 96 per inch, as was done for the width above. At 1200
    // dots per inch, a height of 12000 pixels becomes 960.
    const qreal pageHeight =
        printer.pageRect(QPrinter::DevicePixel).height() * 96.0 / printer.resolution();
    int expected = 0;
    // Each page begins where the previous one ended, so no line is skipped or counted twice. The
    // loop ends only when the rest fits whole, so it relies on Bottom moving down with every page.
    for (qreal top = 0;;) {
        const TXFittedLines fitted = FitLines(*copy, top, pageHeight, true);
        ++expected;
        if (fitted.Whole)
            break;
        top = fitted.Bottom;
    }
    // With a single page the comparison would say nothing about how pages follow each other.
    EXPECT_GE(expected, 2);
    EXPECT_EQ(pages, expected);
    // Prints a second time to the same printer, now through the control, to check that the title
    // becomes the document name and that a file with content results.
    edit->Print(QStringLiteral("Help"), printer);
    EXPECT_EQ(printer.docName(), QStringLiteral("Help"));
    EXPECT_GT(QFileInfo(printer.outputFileName()).size(), 0);
}

// The help window: a read-only rich edit of 568 x 367 without selection bar at (8, 8) of a
// 584 x 414 form, and its Close button; the English help document loaded into it.
TEST_F(RichEditDrawing, EnglishHelpInTheControl) {
    const QByteArray help = ReadSourceFile(QStringLiteral("resources/lang/en/kvthelp.rtf"));
    ASSERT_FALSE(help.isEmpty());
    ui_testing::SkinnedTestForm form;
    // The form's own margins are added on top, so that 584 x 414 remains for the content. The
    // origin below shifts the children by the same margins.
    form.resize(584 + form.contentsMargins().left() + form.contentsMargins().right(),
                414 + form.contentsMargins().top() + form.contentsMargins().bottom());
    const QPoint origin(form.contentsMargins().left(), form.contentsMargins().top());
    EditPtr edit(host::Construct<TXRichEdit>(nullptr, &form));
    edit->setGeometry(QRect(origin + QPoint(8, 8), QSize(568, 367)));
    edit->SetReadOnly(true);
    edit->SetSelectionBar(false);
    edit->SetRTFText(QString::fromLatin1(help));
    QPushButton close(QStringLiteral("Close"), &form);
    // Leaves 8 pixels to the right and below: 501 + 75 = 576 of 584, and 383 + 23 = 406 of 414.
    // The edit ends at 8 + 367 = 375, another 8 above the button.
    close.setGeometry(QRect(origin + QPoint(501, 383), QSize(75, 23)));
    form.show();
    EXPECT_GT(edit->Lines()->Count(), 10);
    EXPECT_TRUE(edit->Lines()->Get(0).startsWith(QStringLiteral("Getting your photos back")));
    const QImage shown = ui_testing::RenderPicture(&form);

    // The whole document as the control draws it at its width.
    QImage whole;
    // The limit of 4000 has to be enough for the whole document at this width, since the result is
    // true only when nothing was cut off.
    EXPECT_TRUE(edit->DrawToBitmap(whole, edit->viewport()->width(), 4000, 4, 4, 4, 4));
    ASSERT_FALSE(whole.isNull());
    EXPECT_FALSE(ui_testing::SaveScreen(
                     ui_testing::SideBySide({shown, whole}, {"Help window", "Whole document"}),
                     QStringLiteral("rich_edit_help"))
                     .isEmpty());
}

} // namespace
