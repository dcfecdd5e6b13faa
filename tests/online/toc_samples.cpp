/*
 * Builds news entries for the tests from plain sample values, so a test can state an entry in one
 * line. AddSampleEntry fills a new item of the given collection, encodes a drawn picture when a
 * size is given and adds the actions in their listed order. Texts are stored under language 9, and
 * parts left empty in the sample are not set, so the item keeps its own defaults there. The
 * returned items belong to the collection they were added to.
 */
#include "tests/online/toc_samples.h"

#include "appframe/images/image_object.h"
#include "online/toc_items.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace testing_online {

using namespace XLoom;

// The new image has undefined pixels, so the gradient first covers all of it. Shapes scale with
// the size by integer division: at 100 x 75 the sun has radius 18 around (75, 25) and the hills
// run through (0, 75), (33, 37), (66, 60), (100, 45) and (100, 75).
QByteArray SamplePicture(QSize size, const QColor& color) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, color.lighter(160));
    sky.setColorAt(1, color);
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xff, 0xd8, 0x6b));
    const int sun = size.height() / 4;
    painter.drawEllipse(QPoint(size.width() * 3 / 4, size.height() / 3), sun, sun);
    painter.setBrush(color.darker(170));
    const QPolygon hills({QPoint(0, size.height()), QPoint(size.width() / 3, size.height() / 2),
                          QPoint(size.width() * 2 / 3, size.height() * 4 / 5),
                          QPoint(size.width(), size.height() * 3 / 5),
                          QPoint(size.width(), size.height())});
    painter.drawPolygon(hills);
    // Painting is finished before the image is encoded.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TXTocItem* AddSampleEntry(TXTocCollection* collection, const SampleEntry& sample) {
    TXTocItem* entry = collection->Add();
    entry->SetName(sample.Name);
    entry->SetGroupName(sample.Group);
    entry->SetTocDate(sample.Date);
    entry->SetImageAction(sample.ImageAction);
    if (!sample.Rtf.isEmpty())
        entry->Rtf()->SetText(9, sample.Rtf);
    // QSize counts as empty when either side is 0 or less, which includes the default size, so {}
    // in a sample means no picture.
    if (!sample.Picture.isEmpty())
        entry->Data()->LoadFromData(XMedia::TXImageObject::PngClass,
                                    SamplePicture(sample.Picture, sample.Color));
    for (const SampleAction& given : sample.Actions) {
        TXTocActionItem* action = entry->Actions()->Add();
        action->SetName(given.Name);
        action->SetHit(given.Hit);
        action->SetControlType(given.ControlType);
        action->Caption()->SetText(9, given.Caption);
        action->Argument()->SetText(9, given.Argument);
        // The hint repeats the caption, since a sample has no hint of its own.
        action->Hint()->SetText(9, given.Caption);
    }
    return entry;
}

TXTocItem* AddSampleGroup(TXTocCollection* collection, const QString& name, const QString& caption,
                          double date) {
    TXTocItem* group = collection->Add();
    group->SetName(name);
    // The group name "group" in exactly this case is what makes PrepareTocGroups treat the item as
    // a group.
    group->SetGroupName(QStringLiteral("group"));
    group->SetTocDate(date);
    group->Caption()->SetText(9, caption);
    return group;
}

// The title "New" with the text "Hi" gives a bold "New", a paragraph break and then "Hi". Both
// strings go in unescaped, so they must not contain braces or backslashes, which RTF reads as its
// own syntax. The size \fs18 is in half points, that is 9 points.
QString SampleRtf(const QString& title, const QString& text) {
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Sans;}}\\f0\\fs18 ");
    if (!title.isEmpty())
        rtf += QStringLiteral("{\\b ") + title + QStringLiteral("}\\par ");
    return rtf + text + QStringLiteral("\\par}");
}

} // namespace testing_online
