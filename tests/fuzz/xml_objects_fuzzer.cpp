// Feeds arbitrary bytes to the XML object reader as a stored object text: plain or
// compressed, parsed without DTDs, read into an object of every property kind, written
// back, and read through the object wrapper that creates the class named in the text.
#include "core/errors/thread_errors.h"
#include "core/streaming/object_component.h"
#include "core/xml/text_maybe_compressed.h"
#include "core/xml/xml_document.h"
#include "fuzz_objects.h"

#include <cstddef>
#include <cstdint>

using namespace XCore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (StartupErrorRegistry(), fuzz_objects::RegisterClasses(), true);
    (void)started;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    host::Owned<host::MemoryStream> stream(host::Construct<host::MemoryStream>(bytes));
    QByteArray text;
    if (!ReadTextMaybeCompressed(stream.get(), text))
        text = bytes;
    host::Owned<fuzz_objects::Node> node(host::Construct<fuzz_objects::Node>());
    try {
        LoadObjectFromXMLText(node.get(), text);
    } catch (const host::Exception&) {
    }
    QByteArray written;
    SaveObjectToXMLText(node.get(), false, written);

    host::Owned<host::MemoryStream> wrapped(host::Construct<host::MemoryStream>(text));
    host::Owned<host::Object> created(
        ObjectFromStream(wrapped.get(), fuzz_objects::Leaf::StaticClass()));
    return 0;
}
