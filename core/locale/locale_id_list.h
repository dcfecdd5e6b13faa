#pragma once
// A list of language ids, one decimal id a line, with a default id that announces changes.
// It is a string list, so persistence stores its lines.
#include "core/base/persistent.h"
#include "host/method.h"
#include "host/strings.h"

#include <QStringList>

namespace XCore {

class TXLocaleIDStringList;
using TXLocaleIDListEvent = host::Method<void(TXLocaleIDStringList*)>;

class TXLocaleIDStringList : public TXPersistent, public host::Strings {
    X_OBJECT(TXLocaleIDStringList, TXPersistent)
public:
    static void DescribeProperties(host::PropertyList& p);

    QStringList Lines;
    TXLocaleIDListEvent OnDefaultChanged;

    quint32 DefaultLgID() const { return defaultLgID_; }
    // Stores the id and fires OnDefaultChanged, also when the value did not change.
    void SetDefaultLgID(quint32 value);
    // The line as a number; 9 when it is not one (or out of range).
    int32_t GetLgID(int index) const;
    int Count() const { return int(Lines.size()); }
    QStringList GetLines() const override { return Lines; }
    void SetLines(const QStringList& lines) override { Lines = lines; }

protected:
    TXLocaleIDStringList() = default;
    // Copies the default first (announcing it), then the lines.
    bool AssignFrom(host::Persistent* source) override;

private:
    quint32 defaultLgID_ = 9;
};

} // namespace XCore
