// "card.ini" beside the program is read for its card mode line: any bytes must give an answer
// without a crash, and card mode needs a line that names it.
#include "appframe/language/card_mode.h"
#include "appframe/language/language_words.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    if (XLoom::CardModeFromText(text) && !XLoom::WordStreamLines(text).join(u'\n').contains(
                                             QLatin1String("cardmode="), Qt::CaseInsensitive))
        std::abort();
    return 0;
}
