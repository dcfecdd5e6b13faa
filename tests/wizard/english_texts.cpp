/*
 * Reads the English text resource line by line and sets each text into the given language under
 * its hexadecimal id, skipping comments and lines that do not parse.
 */
#include "tests/wizard/english_texts.h"

#include <QFile>

void LoadEnglishTexts(ui_testing::FakeLanguage& language) {
    QFile file(QStringLiteral(CORVELLO_SOURCE_DIR "/resources/lang/en/texts.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const int eq = line.indexOf(QLatin1Char('='));
        bool ok = false;
        // Without a sign, left(-1) is the whole line; eq > 0 rejects it below.
        const uint32_t id = line.left(eq).toUInt(&ok, 16);
        if (!line.startsWith(QLatin1Char('#')) && eq > 0 && ok)
            language.Set(id, line.mid(eq + 1));
    }
}
