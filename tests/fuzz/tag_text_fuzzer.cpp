// Feeds arbitrary bytes to the tag text parser: a root, a group with an object element and
// collection items, and a group of object-list items named by their "class" element.
#include "core/errors/thread_errors.h"
#include "core/filers/tag_filer.h"
#include "fuzz_objects.h"

#include <cstddef>
#include <cstdint>

using namespace XCore;

namespace {

// Gives the tag parser two hooks whose answers depend on the input: text containing "fail" makes
// ReadObject report failure, and text containing "refuse" makes ReadItem return no item, so the
// input alone can steer into the rejection paths. FuzzFiler's Bind ties these groups to a Node's
// collections, so it must run before the load. The entry point then loads the bytes into the node
// and saves that same node.
class FuzzGroup : public TXTagFilerGroup {
    X_OBJECT(FuzzGroup, TXTagFilerGroup)
public:
    bool ReadObject(const QByteArray& text) override { return !text.contains("fail"); }
    host::Object* ReadItem(host::Object* item, const QByteArray& text) override {
        return text.contains("refuse") ? nullptr : item;
    }

protected:
    FuzzGroup() = default;
};
X_DEFINE_CLASS(FuzzGroup)

class FuzzFiler : public TXTagFiler {
    X_OBJECT(FuzzFiler, TXTagFiler)
public:
    host::Object* Entries = nullptr;
    void Bind(host::Object* obj, int32_t bindMode, const TXBindParams& params) override {
        TXTagFiler::Bind(obj, bindMode, params);
        // The cast is unchecked, so the bound object must be a Node.
        auto* node = static_cast<fuzz_objects::Node*>(obj);
        RootTag = QStringLiteral("r");
        auto* items = static_cast<TXTagFilerGroup*>(Groups.AddTagGroup(
            this, FuzzGroup::StaticClass(), QStringLiteral("g"), node, node->branches()));
        items->ObjectTag = QStringLiteral("o");
        items->ItemTag = QStringLiteral("i");
        // This group has no object and no ObjectTag, only items.
        auto* list = static_cast<TXTagFilerGroup*>(Groups.AddTagGroup(
            this, FuzzGroup::StaticClass(), QStringLiteral("list"), nullptr, node->entries()));
        list->ItemTag = QStringLiteral("e");
    }

protected:
    FuzzFiler() = default;
};
X_DEFINE_CLASS(FuzzFiler)

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (StartupErrorRegistry(), fuzz_objects::RegisterClasses(), true);
    (void)started;
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    host::Owned<fuzz_objects::Node> node(host::Construct<fuzz_objects::Node>());
    host::Owned<FuzzFiler> filer(host::Construct<FuzzFiler>());
    filer->Bind(node.get(), 0, {});
    filer->LoadFromRawString(text);
    // The load result is ignored, so a node left partly filled is written too.
    QByteArray written;
    filer->SaveToRawString(written);
    return 0;
}
