/*
 * Finds the card mode switch in a text of name and value lines.
 */
#include "appframe/language/card_mode.h"

#include "appframe/language/language_words.h"
#include "host/ascii_case.h"

namespace XLoom {

bool CardModeFromText(const QByteArray& text) {
    for (const QString& line : WordStreamLines(text)) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0 || !host::SameAsciiFolded(line.left(equals), QStringLiteral("CardMode")))
            continue;
        bool number = false;
        const int value = line.mid(equals + 1).trimmed().toInt(&number, 10);
        // The first matching line decides: "CardMode=0" before "CardMode=1" gives false, and so
        // does "CardMode=yes".
        return number && value > 0;
    }
    return false;
}

} // namespace XLoom
