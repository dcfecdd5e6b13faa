#pragma once
// The container filers' view of a container: per group its headers with their Param and
// kind (object or item header), and per item its Id, plain and stored size and what it
// holds (object text, filter text, data index, or the data index entry it belongs to).
#include <QStringList>

namespace XCore {
class TXRStream;
}

// One line per group, header and item, indented by level.
QStringList DescribeFilerLayout(XCore::TXRStream& container);
// A text read from a container as it may be printed: control characters, which a terminal
// would obey, are shown as \xNN.
QString PrintableText(const QString& text);
