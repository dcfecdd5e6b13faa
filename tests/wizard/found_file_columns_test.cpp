// The texts the found files' Created column is measured over: every hour of the day, so that
// in en_US a time between midnight and one ("12:59:58 AM", the widest a 12-hour clock
// shows) is not cut.
#include "wizard/pages/found_file_columns.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace XQV;

namespace {

// The samples as the user's locale writes them, with its own spaces (a narrow no-break space
// before "AM" in newer locale data) as plain ones.
QStringList SamplesIn(const QLocale& locale) {
    const QLocale before;
    QLocale::setDefault(locale);
    QStringList samples = CreatedTextSamples();
    QLocale::setDefault(before);
    for (QString& sample : samples)
        sample.replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0xA0), QLatin1Char(' '));
    return samples;
}

TEST(CreatedTextSamples, CoverEveryHourOfTheDay) {
    const QStringList samples = SamplesIn(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const char* text : {"10/28/20 12:59:58 AM", "10/28/20 12:59:58 PM", "10/28/20 11:59:58 PM",
                             "10/28/20 1:59:58 AM"})
        EXPECT_TRUE(samples.contains(QLatin1String(text))) << text;
}

} // namespace
