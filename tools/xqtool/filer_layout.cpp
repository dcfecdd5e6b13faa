/*
 * Renders a container's groups, headers and entries as indented text lines. DescribeFilerLayout
 * walks the three levels in container order, and for each header reads all entries first, since
 * the names in its data index are needed to label the entries around it. dataNames turns that
 * index into a map from entry position to name, and itemText labels the item entry by its Id.
 * Names and filter text pass through PrintableText before they enter a line.
 */
#include "filer_layout.h"

#include "core/container/r_stream.h"
#include "core/filers/container_filer_group.h"
#include "core/filers/data_index.h"
#include "core/streaming/object_component.h"
#include "core/text/ansi_codec.h"
#include "host/owned.h"

#include <QMap>

using namespace XCore;

namespace {

// The names of a data index text by their positions; empty when it cannot be read.
QMap<int, QString> dataNames(const QByteArray& indexText) {
    QMap<int, QString> names;
    host::Owned<TXDataIndex> index(host::Construct<TXDataIndex>());
    host::MemoryStream text(indexText);
    if (!LoadDataIndexFromStream(index.get(), &text))
        return names;
    // The key is the index's own position number, not the loop counter, so DescribeFilerLayout can
    // look a name up by entry number. If two index items carry the same number, the later one
    // replaces the earlier.
    for (int i = 0; i < index->DataIndex()->Count(); ++i) {
        TXDataIndexItem* entry = index->DataIndex()->Items(i);
        names.insert(entry->GetIdx(), entry->GetName());
    }
    return names;
}

QString itemText(int32_t id) {
    switch (id) {
    case xidItem:
        return QStringLiteral("collection item");
    case xidComponent:
        return QStringLiteral("component");
    case xidEmpty:
        return QStringLiteral("empty");
    default:
        return QStringLiteral("object");
    }
}

} // namespace

QString PrintableText(const QString& text) {
    QString out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // The ranges are the C0 controls, and DEL with the C1 controls. A line feed, 0x0A, becomes
        // the four characters \x0a, so one name cannot break a line in two.
        out += u < 0x20 || (u >= 0x7F && u <= 0x9F)
                   ? QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'))
                   : QString(c);
    }
    return out;
}

QStringList DescribeFilerLayout(TXRStream& container) {
    QStringList lines;
    for (int g = 0; g < container.Groups.Count(); ++g) {
        TXRGroupObject* group = container.Groups.Items(g);
        lines << QStringLiteral("group \"%1\" (id %2): %3 headers")
                     .arg(PrintableText(AnsiToText(group->Body.Name)))
                     .arg(group->Body.GroupID)
                     .arg(group->Headers.Count());
        for (int h = 0; h < group->Headers.Count(); ++h) {
            TXRHeaderObject* header = group->Headers.Items(h);
            const int count = int(header->Entries.size());
            // An item header opens with its filter text; anything else is an object header.
            const bool isItem = count > 0 && header->Entries[0].Id == xidText;
            // An item header runs filter text, item, data index, so the index is entry 2. An
            // object header runs object text, data index, so it is entry 1.
            const int indexAt = isItem ? 2 : 1;
            QList<QByteArray> plain;
            // An entry that cannot be read still adds an empty array, which keeps plain in step
            // with Entries; it shows as size 0 beside its stored size.
            for (int e = 0; e < count; ++e) {
                host::MemoryStream bytes;
                plain << (container.ReadStreamItem(header, e, &bytes, nullptr) ? bytes.Data()
                                                                               : QByteArray());
            }
            const QMap<int, QString> names =
                indexAt < count && header->Entries[size_t(indexAt)].Id == xidDataIndex
                    ? dataNames(plain[indexAt])
                    : QMap<int, QString>();
            lines << QStringLiteral("  header %1: param %2, %3 header, %4 entries")
                         .arg(h)
                         .arg(header->Body.Param)
                         .arg(isItem ? QStringLiteral("item") : QStringLiteral("object"))
                         .arg(count);
            for (int e = 0; e < count; ++e) {
                const TXRResRec& entry = header->Entries[size_t(e)];
                QString what;
                // The order of the tests matters only for item headers, where entry 0 is the
                // filter text and entry 1 the item; in an object header entry 0 already equals
                // indexAt - 1.
                if (isItem && e == 0)
                    what = QStringLiteral("filter text \"%1\"")
                               .arg(PrintableText(AnsiToText(plain[e])));
                else if (e == indexAt - 1)
                    what = isItem ? itemText(entry.Id)
                                  : (entry.Id == xidEmpty ? QStringLiteral("empty")
                                                          : QStringLiteral("object text"));
                else if (e == indexAt)
                    what = entry.Id == xidDataIndex ? QStringLiteral("data index")
                                                    : QStringLiteral("no data index");
                else
                    what = QStringLiteral("data \"%1\"").arg(PrintableText(names.value(e)));
                lines << QStringLiteral("    entry %1: id %2, size %3, stored %4, %5")
                             .arg(e)
                             .arg(entry.Id)
                             .arg(plain[e].size())
                             .arg(entry.Size)
                             .arg(what);
            }
        }
    }
    return lines;
}
