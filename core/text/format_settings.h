#pragma once
// The number format settings that formatting and number reading use: the runtime's current
// settings (taken from the user's locale at first use, replaceable) and the invariant ones.
#include <QChar>

namespace XCore {

struct TXFormatSettings {
    QChar DecimalSeparator = u'.';
    QChar ThousandSeparator = u',';
    int CurrencyDecimals = 2;
    int CurrencyFormat = 3;
    int NegCurrFormat = 8;
};

// The current settings; the first call reads them from the user's locale.
TXFormatSettings CurrentFormatSettings();
void SetCurrentFormatSettings(const TXFormatSettings& settings);
// Decimal ".", thousands ",", independent of the user's locale.
const TXFormatSettings& InvariantFormatSettings();

} // namespace XCore
