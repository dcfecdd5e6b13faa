/*
 * Carries the object of a filer's first group to and from a stream through the compact XML object
 * filer. Bind puts the object into a group, and reading and writing both look it up there with
 * firstObject. A standard exception from the object filer becomes a False result, which is also
 * passed on to SetThreadResultIfEmpty.
 */
#include "core/xml/xml_filer.h"

#include "core/errors/thread_errors.h"
#include "core/xml/object_filers.h"

namespace XCore {

X_DEFINE_CLASS(TXCustomXMLFiler)
X_DEFINE_CLASS(TXMLFiler)

host::Object* TXCustomXMLFiler::firstObject() const {
    return Groups.Count() > 0 ? Groups.Items(0)->Obj : nullptr;
}

bool TXCustomXMLFiler::ReadStream(host::Stream* stream, TXProgress* progress) {
    EndProgress(progress);
    bool ok = false;
    try {
        host::Object* obj = firstObject();
        // The test for an object comes first, so without one the stream is not touched.
        ok = !obj || xCompactXMLObjectFiler().LoadObject(obj, stream);
    } catch (const std::exception&) {
        ok = false;
    }
    SetThreadResultIfEmpty(ok, xecRead);
    return ok;
}

bool TXCustomXMLFiler::ReadStream2(host::Stream* stream, TXProgress* progress) {
    return ReadStream(stream, progress);
}

bool TXCustomXMLFiler::WriteStream(host::Stream* stream, TXProgress* progress) {
    EndProgress(progress);
    bool ok = false;
    try {
        host::Object* obj = firstObject();
        ok = !obj || xCompactXMLObjectFiler().SaveObject(obj, stream);
    } catch (const std::exception&) {
        ok = false;
    }
    SetThreadResultIfEmpty(ok, xecWrite);
    return ok;
}

void TXMLFiler::Bind(host::Object* obj, int32_t bindMode, const TXBindParams& params) {
    TXCustomXMLFiler::Bind(obj, bindMode, params);
    Groups.AddGroup(this, TXFilerGroup::StaticClass(), obj, nullptr);
}

} // namespace XCore
