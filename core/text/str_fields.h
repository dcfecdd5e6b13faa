#pragma once
// A record of text fields split at a separator and joined again, and the string-array
// helpers that never index out of range.
#include "core/text/text_replace.h"

namespace XCore {

struct TXStrFields {
    TXStringArray Fields;

    // The fields of Text split at every occurrence of the whole Separator; an empty text
    // gives no fields. Earlier fields are replaced.
    void Split(const QString& text, const QString& separator);
    // The fields with Separator between them (none at the end).
    QString Join(const QString& separator) const;
    // A negative index does nothing; an index beyond the last field grows the fields first.
    void SetField(int index, const QString& value);
};

// The element, empty when Index is out of range.
QString StringArrayItem(const TXStringArray& array, int index);
void ClearStringArray(TXStringArray& array);

} // namespace XCore
