/*
 * Splits a text into fields, lets single fields be replaced, and joins them again. Joining
 * unchanged fields with the separator they were split at gives back the original text, since empty
 * fields are kept.
 */
#include "core/text/str_fields.h"

namespace XCore {

void TXStrFields::Split(const QString& text, const QString& separator) {
    Fields.clear();
    if (text.isEmpty())
        return;
    // QString::split would cut at every character here, so the whole text is kept as one field
    // instead.
    if (separator.isEmpty()) {
        Fields.append(text);
        return;
    }
    Fields = text.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

QString TXStrFields::Join(const QString& separator) const {
    return Fields.join(separator);
}

void TXStrFields::SetField(int index, const QString& value) {
    if (index < 0)
        return;
    // With one field, index 3 appends three empty ones and then fills the last.
    while (Fields.size() <= index)
        Fields.append(QString());
    Fields[index] = value;
}

QString StringArrayItem(const TXStringArray& array, int index) {
    return index >= 0 && index < array.size() ? array[index] : QString();
}

void ClearStringArray(TXStringArray& array) {
    array.clear();
}

} // namespace XCore
