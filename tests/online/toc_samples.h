#pragma once
// News entries for the panel and dialog tests: a picture drawn here, a text in RTF and the
// actions (links and check boxes) an entry offers.
#include "core/base/hit_type.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QSize>
#include <QString>

namespace XLoom {
class TXTocCollection;
class TXTocItem;
} // namespace XLoom

namespace testing_online {

struct SampleAction {
    QString Name;
    XCore::TXHitType Hit = XCore::xhtWeb;
    int ControlType = 0; // 1: a check box
    QString Caption;
    QString Argument;
};

struct SampleEntry {
    QString Name;
    QString Group;
    double Date = 0;
    QString Rtf;   // empty: no text
    QSize Picture; // empty: no picture
    QList<SampleAction> Actions;
    QString ImageAction = {};
    QColor Color = QColor(0x3d, 0x7e, 0xc4);
};

// A PNG picture of Size: a landscape in Color.
QByteArray SamplePicture(QSize size, const QColor& color);
// An entry of Collection made from Sample (English texts).
XLoom::TXTocItem* AddSampleEntry(XLoom::TXTocCollection* collection, const SampleEntry& sample);
// A group entry: Name with the English caption Caption.
XLoom::TXTocItem* AddSampleGroup(XLoom::TXTocCollection* collection, const QString& name,
                                 const QString& caption, double date);
// Plain Text as an RTF document of one paragraph (a first sentence in bold when Title is
// given).
QString SampleRtf(const QString& title, const QString& text);

} // namespace testing_online
