#pragma once
// The XML filer: one group for the bound object, read from and written to a stream in the
// compact XML object format. Both read forms read the same way.
#include "core/filers/filer.h"

namespace XCore {

class TXCustomXMLFiler : public TXFiler {
    X_OBJECT(TXCustomXMLFiler, TXFiler)
public:
    // The first group's object from the whole stream; a filer without groups, or whose first
    // group has no object, reads nothing and succeeds. Failures record 44.
    bool ReadStream(host::Stream* stream, TXProgress* progress) override;
    bool ReadStream2(host::Stream* stream, TXProgress* progress) override;
    // The first group's object; nothing (and success) without one. Failures record 45.
    bool WriteStream(host::Stream* stream, TXProgress* progress) override;

protected:
    TXCustomXMLFiler() = default;

private:
    host::Object* firstObject() const;
};

class TXMLFiler : public TXCustomXMLFiler {
    X_OBJECT(TXMLFiler, TXCustomXMLFiler)
public:
    // After the inherited Bind, one group for Obj.
    void Bind(host::Object* obj, int32_t bindMode, const TXBindParams& params) override;

protected:
    TXMLFiler() = default;
};

} // namespace XCore
