/*
 * Implements the fallback path of assignment: Assign hands over to the source's AssignTo, whose
 * base version raises the conversion error.
 */
#include "host/persistent.h"

#include "host/exceptions.h"

namespace host {

X_DEFINE_CLASS(Persistent)

void Persistent::Assign(Persistent* source) {
    if (source)
        source->AssignTo(this);
    else
        AssignError(nullptr);
}

void Persistent::AssignTo(Persistent* dest) {
    // Dest raises the error so that it is named as the target.
    dest->AssignError(this);
}

void Persistent::AssignError(const Persistent* source) const {
    const QString from = source ? source->ClassName() : QStringLiteral("nil");
    throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2").arg(from, ClassName()));
}

} // namespace host
