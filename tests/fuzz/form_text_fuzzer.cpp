// Feeds arbitrary bytes to the reader of the component text form: read into an object of
// every property kind, written back and read again, and read through the object wrapper
// that creates the class named in the text.
#include "core/errors/thread_errors.h"
#include "core/streaming/form_text.h"
#include "core/streaming/object_component.h"
#include "fuzz_objects.h"
#include "host/exceptions.h"

#include <cstddef>
#include <cstdint>

using namespace XCore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (StartupErrorRegistry(), fuzz_objects::RegisterClasses(), true);
    (void)started;
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    host::Owned<fuzz_objects::Node> node(host::Construct<fuzz_objects::Node>());
    try {
        ReadFormText(text, node.get());
    } catch (const host::Exception&) {
    }
    // What the writer makes of whatever was read must read back.
    host::Owned<fuzz_objects::Node> again(host::Construct<fuzz_objects::Node>());
    ReadFormText(WriteFormText(node.get(), QString()), again.get());

    host::Owned<host::MemoryStream> stream(host::Construct<host::MemoryStream>(text));
    host::Owned<host::Object> created(
        ObjectFromStream(stream.get(), fuzz_objects::Leaf::StaticClass()));
    return 0;
}
