/*
 * Records an error and decides whether it becomes an EXError. Setters raise at once when asked
 * with 1, whatever the policy; Check raises later, and only if the policy covers the recorded
 * code.
 */
#include "core/errors/error_data.h"

namespace XCore {

void TXErrorData::Clear() {
    Code = 0;
    SysCode = 0;
    Text.clear();
}

void TXErrorData::SetError(int32_t code, int32_t sysCode, const QString& text, uint8_t raise) {
    Code = code;
    SysCode = sysCode;
    Text = text;
    if (raise == 1)
        throw EXError(Code);
}

void TXErrorData::SetErrorIfEmpty(int32_t code, int32_t sysCode, const QString& text,
                                  uint8_t raise) {
    if (Code == 0) {
        Code = code;
        SysCode = sysCode;
        Text = text;
    }
    // Raises the code held, not the one passed: with 31 recorded, a call with 44 throws 31.
    if (raise == 1)
        throw EXError(Code);
}

void TXErrorData::SetResult(bool success, int32_t code, int32_t sysCode, const QString& text,
                            uint8_t raise) {
    // Success wipes an earlier error here, whereas SetResultIfEmpty leaves it in place.
    if (success)
        Clear();
    else
        SetError(code, sysCode, text, raise);
}

void TXErrorData::SetResultIfEmpty(bool success, int32_t code, int32_t sysCode, const QString& text,
                                   uint8_t raise) {
    if (!success)
        SetErrorIfEmpty(code, sysCode, text, raise);
}

void TXErrorData::RaiseError() {
    if (Code == 0)
        Code = xecUnspecified;
    throw EXError(Code);
}

bool TXErrorData::PolicyRaises() const {
    if (Code == 0)
        return false;
    if (Policy.RaiseOn.test(0))
        return true;
    if (Code <= 63)
        return Policy.Contains(Code);
    // Codes above 63 have no bit of their own and share that of 3: 1000 raises when 3 is in the
    // policy. Negative codes took the branch above, so only bit 0 raises on them.
    return Policy.Contains(xecUnspecified);
}

void TXErrorData::Check() {
    if (PolicyRaises())
        RaiseError();
}

QString TXErrorData::ToText() const {
    return QString::number(Code) + QLatin1Char(' ') + QString::number(SysCode) + QLatin1Char(' ') +
           Text;
}

} // namespace XCore
