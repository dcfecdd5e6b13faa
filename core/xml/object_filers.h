#pragma once
// Object filers: stateless classes that load an object from a stream and save it into one.
// The base loads and saves nothing; the XML ones use the XML object format, compact or
// indented.
#include "host/object.h"
#include "host/stream.h"

namespace XCore {

class TXCustomObjectFiler {
public:
    virtual ~TXCustomObjectFiler() = default;
    virtual bool LoadObject(host::Object* /*obj*/, host::Stream* /*stream*/) const { return true; }
    virtual bool SaveObject(host::Object* /*obj*/, host::Stream* /*stream*/) const { return true; }
};

// Loads the whole stream's document (parse errors raise); saves without white space.
class xCompactXMLObjectFiler : public TXCustomObjectFiler {
public:
    bool LoadObject(host::Object* obj, host::Stream* stream) const override;
    bool SaveObject(host::Object* obj, host::Stream* stream) const override;
};

// Saves with line breaks and indentation.
class xXMLObjectFiler : public xCompactXMLObjectFiler {
public:
    bool SaveObject(host::Object* obj, host::Stream* stream) const override;
};

} // namespace XCore
