#pragma once
// The class library's string list: objects that hold lines of text. Persistence writes such
// an object as its lines rather than as a nested object.
#include "host/persistent.h"

#include <QStringList>

namespace host {

// Answered by every object that holds lines of text.
class Strings {
public:
    virtual ~Strings() = default;
    virtual QStringList GetLines() const = 0;
    // Replaces the lines.
    virtual void SetLines(const QStringList& lines) = 0;
};

// A plain owned list of lines; assigning from any other string list copies its lines.
class StringList : public Persistent, public Strings {
    X_OBJECT(StringList, Persistent)
public:
    StringList() = default;

    QStringList Lines;

    QStringList GetLines() const override { return Lines; }
    void SetLines(const QStringList& lines) override { Lines = lines; }
    void Assign(Persistent* source) override;
};

} // namespace host
