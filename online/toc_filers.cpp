/*
 * Converts news entries to and from small binary containers, and reads a tagged news list whose
 * elements carry those containers. Binding the tag filer to a TXTocCollection adds the "toc"
 * group; its ReadItem takes the "bin" text of an element and passes it to ReadTocItemContainer,
 * which binds a container filer to a single entry. ItemText goes the opposite way through
 * TocItemContainer. Both directions use the same filer class, so the container's type numbers,
 * name and group tag agree.
 */
#include "online/toc_filers.h"

#include "core/container/q_stream.h"
#include "core/text/tag_text.h"
#include "online/toc_items.h"

namespace XLoom {

X_DEFINE_CLASS(TXTocItemFilerGroup)
X_DEFINE_CLASS(TXTocItemFiler)
X_DEFINE_CLASS(TXTocItemTagFilerGroup)
X_DEFINE_CLASS(TXTocItemTagFiler)

namespace {

const QString kTocItemName = QStringLiteral("TocItem");

// StartupTocFilers and ShutdownTocFilers both walk this table, so a class added here is registered
// and unregistered alike.
const host::MetaClass* const kTocClasses[] = {
    &TXTocItem::StaticClass(),
    &TXTocActionItem::StaticClass(),
    &TXTocGroupItem::StaticClass(),
};

} // namespace

TXTocItemFilerGroup::TXTocItemFilerGroup() {
    TagName = kTocItemName;
}

TXTocItemFiler::TXTocItemFiler() {
    ContainerClass = &XCore::TXQStream::StaticClass();
    Template.Init(kTocItemFileType, kTocItemFileType, 0, 0, 0, kTocItemName);
    // A cut container would otherwise read as an entry with part of its data.
    EndRecordRequired = true;
    // 16 << 20 is 16,777,216 bytes, counted for one entry's container and not for the whole list.
    InflateLimit = kTocItemInflateLimit;
}

void TXTocItemFiler::Bind(host::Object* obj, int32_t bindMode, const XCore::TXBindParams& params) {
    XCore::TXRStreamFiler::Bind(obj, bindMode, params);
    // The group is what connects the entry to the container, so an object of another type is bound
    // without one.
    if (auto* entry = dynamic_cast<TXTocItem*>(obj))
        Groups.AddGroup(this, TXTocItemFilerGroup::StaticClass(), entry, nullptr);
}

QByteArray TocItemContainer(host::Object* entry) {
    QByteArray bytes;
    host::Owned<TXTocItemFiler> filer(host::Construct<TXTocItemFiler>());
    filer->Bind(entry, 0, {});
    // Bytes from a failed save are discarded; ItemText then leaves out the "bin" tag, and ReadItem
    // accepts an element without one.
    if (!filer->SaveToRawString(bytes))
        return QByteArray();
    return bytes;
}

bool ReadTocItemContainer(host::Object* entry, const QByteArray& container) {
    auto* target = dynamic_cast<TXTocItem*>(entry);
    if (!target)
        return false;
    // Read into a fresh entry, so that a container failing halfway leaves nothing behind.
    host::Owned<TXTocItem> fresh(host::Construct<TXTocItem>());
    bool ok = false;
    // Exceptions from building, binding or loading the filer count as an unreadable container, so
    // one bad entry does not stop the rest of the list. The Assign further down is outside this
    // block.
    try {
        host::Owned<TXTocItemFiler> filer(host::Construct<TXTocItemFiler>());
        filer->Bind(fresh.get(), 0, {});
        ok = filer->LoadFromRawString(container);
    } catch (...) {
        ok = false;
    }
    if (!ok)
        return false;
    // Assign also brings over the fresh entry's name, so the target's own name is kept aside and
    // put back afterwards.
    const QString name = target->GetName();
    target->Assign(fresh.get());
    target->SetName(name);
    return true;
}

TXTocItemTagFilerGroup::TXTocItemTagFilerGroup() {
    ItemTag = QStringLiteral("toc_item");
}

host::Object* TXTocItemTagFilerGroup::ReadItem(host::Object* item, const QByteArray& text) {
    // The comparison is strict: a count of 1000 still passes, 1001 returns nullptr. The test comes
    // before decoding, so a dropped element costs no unpacking.
    if (const host::Collection* entries = ItemCollection();
        entries && entries->Count() > kMaxTocEntries)
        return nullptr;
    const QByteArray container = XCore::TagValueA("bin", text);
    // The result is ignored on purpose: after a failure the item is returned as it was, because
    // ReadTocItemContainer changes its target only after a complete read.
    if (!container.isEmpty())
        ReadTocItemContainer(item, container);
    return item;
}

QByteArray TXTocItemTagFilerGroup::ItemText(host::Object* item) {
    const QByteArray container = TocItemContainer(item);
    return container.isEmpty() ? QByteArray()
                               : XCore::OpenTagA("bin") + container + XCore::CloseTagA("bin");
}

void TXTocItemTagFiler::Bind(host::Object* obj, int32_t bindMode,
                             const XCore::TXBindParams& params) {
    XCore::TXTagFiler::Bind(obj, bindMode, params);
    if (auto* entries = dynamic_cast<TXTocCollection*>(obj))
        Groups.AddTagGroup(this, TXTocItemTagFilerGroup::StaticClass(), QStringLiteral("toc"),
                           nullptr, entries);
}

void StartupTocFilers() {
    for (const host::MetaClass* cls : kTocClasses)
        host::RegisterClass(*cls);
}

void ShutdownTocFilers() {
    for (const host::MetaClass* cls : kTocClasses)
        host::UnregisterClass(*cls);
}

} // namespace XLoom
