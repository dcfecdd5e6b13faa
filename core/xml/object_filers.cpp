/*
 * Forwards loading and saving to the XML stream functions; the two savers differ in the indent
 * flag, and the indenting filer inherits its loading.
 */
#include "core/xml/object_filers.h"

#include "core/xml/xml_document.h"

namespace XCore {

bool xCompactXMLObjectFiler::LoadObject(host::Object* obj, host::Stream* stream) const {
    return LoadObjectFromXMLStream(obj, stream);
}

bool xCompactXMLObjectFiler::SaveObject(host::Object* obj, host::Stream* stream) const {
    return SaveObjectToXMLStream(obj, stream, false);
}

bool xXMLObjectFiler::SaveObject(host::Object* obj, host::Stream* stream) const {
    return SaveObjectToXMLStream(obj, stream, true);
}

} // namespace XCore
