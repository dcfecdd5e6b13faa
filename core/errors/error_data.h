#pragma once
// The error record (code, system code, text, raise policy), the exceptions raised from it,
// and the per-thread registry of records.
#include "core/errors/error_codes.h"
#include "host/exceptions.h"

#include <QString>
#include <bitset>
#include <cstdint>
#include <vector>

namespace XCore {

// Raised from an error record; the message is the decimal code.
class EXError : public host::Exception {
public:
    explicit EXError(int32_t code) : host::Exception(QString::number(code)), code_(code) {}
    int32_t Code() const { return code_; }

private:
    int32_t code_;
};

// Raised with an empty message to abandon a parse; its catchers report nothing.
class EEmptyError : public host::Exception {
public:
    EEmptyError() : host::Exception(QString()) {}
};

// The codes 0..63 on which Check raises; holding 0 means: raise on any code.
struct TXErrorPolicy {
    std::bitset<64> RaiseOn;

    static TXErrorPolicy Of(std::initializer_list<int> codes) {
        return Of(std::vector<int>(codes));
    }
    static TXErrorPolicy Of(const std::vector<int>& codes) {
        TXErrorPolicy p;
        for (int c : codes)
            if (c >= 0 && c < 64)
                p.RaiseOn.set(size_t(c));
        return p;
    }
    bool Contains(int code) const { return code >= 0 && code < 64 && RaiseOn.test(size_t(code)); }
};

struct TXErrorData {
    int32_t Code = 0;
    int32_t SysCode = 0;
    QString Text;
    TXErrorPolicy Policy;

    static TXErrorData CreateCode(int32_t code) { return Create(code, 0, QString()); }
    static TXErrorData Create(int32_t code, int32_t sysCode, const QString& text) {
        TXErrorData d;
        d.Code = code;
        d.SysCode = sysCode;
        d.Text = text;
        return d;
    }

    // Code, SysCode and Text cleared; the policy stays.
    void Clear();
    // Overwrites the three fields; raises EXError with the new Code when Raise is 1.
    void SetError(int32_t code, int32_t sysCode, const QString& text, uint8_t raise);
    // Writes only while Code is 0 (the first error wins); raises the Code held when Raise is 1.
    void SetErrorIfEmpty(int32_t code, int32_t sysCode, const QString& text, uint8_t raise);
    void SetResult(bool success, int32_t code, int32_t sysCode, const QString& text, uint8_t raise);
    void SetResultIfEmpty(bool success, int32_t code, int32_t sysCode, const QString& text,
                          uint8_t raise);
    // Stores 3 when Code is 0, then raises EXError with Code.
    [[noreturn]] void RaiseError();
    // Applies the raise policy when Code is not 0.
    void Check();
    void SetPolicy(const TXErrorPolicy& policy) { Policy = policy; }
    // "Code SysCode Text" (the second blank stays when Text is empty).
    QString ToText() const;
    // True when the policy raises on the record's code.
    bool PolicyRaises() const;
};

} // namespace XCore
