/*
 * Keeps one process-wide copy of the number format settings behind a mutex. The copy is filled
 * from the system locale when it is first read, unless a caller has set it before that. Readers
 * get it by value, so a later replacement does not change the settings they already hold.
 */
#include "core/text/format_settings.h"

#include <QLocale>
#include <mutex>
#include <optional>

namespace XCore {

namespace {

std::mutex settingsLock;
std::optional<TXFormatSettings> current;

TXFormatSettings FromUserLocale() {
    const QLocale locale = QLocale::system();
    TXFormatSettings s;
    // QLocale gives separators as strings; one that is not exactly one UTF-16 unit long leaves the
    // default of the struct in place.
    const QString decimal = locale.decimalPoint(), group = locale.groupSeparator();
    if (decimal.size() == 1)
        s.DecimalSeparator = decimal[0];
    if (group.size() == 1)
        s.ThousandSeparator = group[0];
    return s;
}

} // namespace

TXFormatSettings CurrentFormatSettings() {
    std::lock_guard guard(settingsLock);
    if (!current)
        current = FromUserLocale();
    return *current;
}

void SetCurrentFormatSettings(const TXFormatSettings& settings) {
    std::lock_guard guard(settingsLock);
    current = settings;
}

const TXFormatSettings& InvariantFormatSettings() {
    static const TXFormatSettings invariant{};
    return invariant;
}

} // namespace XCore
