/*
 * Decides how an object held by a property is stored, and carries the binary values a persistent
 * declares between their callbacks and byte arrays. The object's own DefineProperties runs against
 * a filer that only records the callbacks; the two byte functions call them later through a memory
 * stream. Whatever the callbacks refer to must therefore still be alive at that time.
 */
#include "core/base/streamed_values.h"

#include "core/base/object_list.h"
#include "host/collection.h"
#include "host/owned.h"
#include "host/stream.h"
#include "host/strings.h"

namespace XCore {

namespace {

class BinaryValueCollector : public host::Filer {
public:
    QList<TXBinaryValue> Values;

    void DefineBinaryProperty(const QString& name,
                              const std::function<void(host::Stream*)>& readData,
                              const std::function<void(host::Stream*)>& writeData,
                              bool hasData) override {
        Values.append(TXBinaryValue{name, readData, writeData, hasData});
    }
};

} // namespace

TXStreamedShape StreamedShapeOf(host::Object* value) {
    // The first match wins, so the special shapes are tested before the plain Object that is left
    // over at the end.
    if (!value || dynamic_cast<host::Stream*>(value))
        return TXStreamedShape::Nothing;
    if (dynamic_cast<host::Strings*>(value))
        return TXStreamedShape::Lines;
    if (dynamic_cast<host::Collection*>(value))
        return TXStreamedShape::Collection;
    if (dynamic_cast<TXCustomObjectList*>(value))
        return TXStreamedShape::ObjectList;
    return TXStreamedShape::Object;
}

QList<TXBinaryValue> BinaryValuesOf(host::Object* obj) {
    auto* persistent = dynamic_cast<host::Persistent*>(obj);
    if (!persistent)
        return {};
    BinaryValueCollector collector;
    persistent->DefineProperties(&collector);
    return collector.Values;
}

QByteArray BinaryValueBytes(const TXBinaryValue& value) {
    host::Owned<host::MemoryStream> stream(host::Construct<host::MemoryStream>());
    value.WriteData(stream.get());
    return stream->Data();
}

void LoadBinaryValue(const TXBinaryValue& value, const QByteArray& bytes) {
    host::Owned<host::MemoryStream> stream(host::Construct<host::MemoryStream>(bytes));
    value.ReadData(stream.get());
}

// "a\r\n\nb" gives "a", "" and "b": the CR LF pair counts as one break, and the second LF closes
// an empty line.
QStringList SplitTextLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // After "a\n" start is 2, equal to the size, so no empty line follows. An empty text gives an
    // empty list.
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

} // namespace XCore
