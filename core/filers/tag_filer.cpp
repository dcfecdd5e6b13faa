/*
 * Writes filer groups as nested tagged elements and reads them back into the groups' objects and
 * items. Writing works from the inside out: WriteObject and WriteItem make the inner elements,
 * WriteGroupText wraps them in the group's tag, and SaveGroupsText wraps all groups in the root
 * tag. ParseText goes the other way, cutting each group's text out of the whole and handing the
 * pieces to the group's hooks. Helpers signal a refusal by raising, and ParseText turns that into
 * a false result and a thread error.
 */
#include "core/filers/tag_filer.h"

#include "core/base/class_factory.h"
#include "core/base/interfaces.h"
#include "core/base/persistent.h"
#include "core/errors/thread_errors.h"
#include "core/text/tag_text.h"
#include "core/workers/progress_tree.h"
#include "host/exceptions.h"
#include "host/owned.h"

namespace XCore {

X_DEFINE_CLASS(TXTagFilerGroup)
X_DEFINE_CLASS(TXTagFiler)

namespace {

const QByteArray kLineBreak("\r\n");

// Refuses content that would end its element early when read back.
void checkContent(const QByteArray& tag, const QByteArray& content) {
    // Each nesting level is checked against its own tag, so text that is harmless inside an item
    // is still refused by the group when it holds the group's closing tag.
    if (content.contains(CloseTagA(tag)))
        throw host::EWriteError(QStringLiteral("The content of <%1> holds its closing tag")
                                    .arg(QString::fromUtf8(tag)));
}

QByteArray element(const QByteArray& tag, const QByteArray& name, const QByteArray& content) {
    // TagItemName ends a name at the first quote after its start, so a name such as A"B would come
    // back as A.
    if (name.contains('"'))
        throw host::EWriteError(
            QStringLiteral("The name %1 holds a quote").arg(QString::fromUtf8(name)));
    checkContent(tag, content);
    return MakeNamedTagBlockA(tag, name, content);
}

// Raising here ends the pass over the remaining items and groups, so one refused hook fails the
// whole ParseText call.
void check(bool hookResult) {
    if (!hookResult)
        throw host::EReadError(QStringLiteral("The filer group refused the text"));
}

void readCollectionItem(TXTagFilerGroup* group, host::Collection* collection,
                        const QByteArray& text) {
    // An item that could not be read, or that the group declines, leaves the collection.
    host::Owned<host::CollectionItem> item(collection->Add());
    // The name is set before ReadItem, so the hook can see it and replace it. readListItem does
    // this the other way round.
    item->SetDisplayNameText(TagItemName(text));
    // Returning or raising while item still owns the new entry destroys it. A declined item is not
    // an error, and reading goes on with the next.
    if (!group->ReadItem(item.get(), text))
        return;
    // Ownership is given up before the hook runs, so a refusal here fails the load but leaves the
    // item in the collection.
    check(group->AfterReadItem(item.release()));
}

void readListItem(TXTagFilerGroup* group, TXCustomObjectList* list, const QByteArray& text) {
    const QByteArray className = XmlUnescapeA(TagValueA("class", text));
    host::Owned<host::Object> object;
    if (className.isEmpty()) {
        object.reset(list->CreateItem());
    } else {
        // Only registered classes of the list's own kind are ever created from the text.
        const host::MetaClass* cls = FindClassSafe(QString::fromUtf8(className));
        if (!cls || !cls->InheritsFrom(list->ItemClass()))
            return;
        object.reset(CreateInstanceOf(cls));
    }
    if (!object || !group->ReadItem(object.get(), text))
        return;
    // Since this follows ReadItem, the name attribute overrides a name the hook set, and an item
    // without the attribute gets an empty name.
    if (auto* nameable = dynamic_cast<IXNameable*>(object.get()))
        nameable->SetName(TagItemName(text));
    host::Object* item = object.release();
    // The item joins the list before AfterReadItem, so that hook can rely on finding it there.
    list->Add(item);
    check(group->AfterReadItem(item));
}

void readGroup(TXTagFilerGroup* group, const QByteArray& text) {
    const QByteArray tag = group->TagName.toUtf8();
    // With an empty TagName this is the whole text: the object can still be read from it, but
    // items are skipped by the test below.
    const QByteArray groupText = TagGroupText(tag, text);
    if (group->Obj && !group->ObjectTag.isEmpty()) {
        check(group->BeforeReadObject());
        check(group->ReadObject(TagValueA(group->ObjectTag.toUtf8(), groupText)));
        check(group->AfterReadObject());
    }
    if (group->Items && !tag.isEmpty() && !group->ItemTag.isEmpty()) {
        host::Collection* collection = group->ItemCollection();
        TXCustomObjectList* list = group->ItemList();
        for (const QByteArray& itemText : TagItemTexts(group->ItemTag.toUtf8(), groupText)) {
            // A group with both a collection and a list fills only the collection.
            if (collection)
                readCollectionItem(group, collection, itemText);
            else if (list)
                readListItem(group, list, itemText);
        }
    }
    check(group->AfterReadGroup());
}

bool hasOpeningTag(const QByteArray& tag, const QByteArray& text) {
    // The tag must be followed by a closing bracket or a blank, so a root tag Lg is not found in a
    // text that only opens LgList.
    return text.contains('<' + tag + '>') || text.contains('<' + tag + ' ');
}

} // namespace

QByteArray TagGroupText(const QByteArray& tag, const QByteArray& text) {
    return tag.isEmpty() ? text : TagValueA(tag, text);
}

QList<QByteArray> TagItemTexts(const QByteArray& itemTag, const QByteArray& text) {
    QList<QByteArray> items;
    if (itemTag.isEmpty())
        return items;
    const QByteArray open = '<' + itemTag;
    const QByteArray close = CloseTagA(itemTag);
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(open, from);
        if (at < 0)
            break;
        const qsizetype start = at + open.size();
        // The text ends right after the tag name, so there is no next character to test.
        if (start >= text.size())
            break;
        if (text[start] != ' ' && text[start] != '>') {
            from = start; // a longer tag that only begins with ItemTag
            continue;
        }
        const qsizetype end = text.indexOf(close, start);
        // An item without a closing tag ends the scan; it is dropped, and the items found before
        // it are kept.
        if (end < 0)
            break;
        // For ItemTag Item opening at position 7, open is 5 characters long, so the piece starts
        // at 12, with the blank or the closing bracket. Items can't nest within the same tag,
        // because the first closing tag ends the piece.
        items.append(text.mid(start, end - start));
        from = end + close.size();
    }
    return items;
}

QString TagItemName(const QByteArray& elementText) {
    static const QByteArray head(" name=\"");
    const qsizetype at = elementText.indexOf(head);
    const qsizetype tagEnd = elementText.indexOf('>');
    // Only the start of the attribute is compared with the first closing bracket, so a name may
    // hold such a bracket itself.
    if (at < 0 || (tagEnd >= 0 && at > tagEnd))
        return QString(); // no attribute, or the text only appears in the content
    // The head is 7 characters long, so an attribute at position 0 has its name starting at 7,
    // just past the opening quote.
    const qsizetype start = at + head.size();
    const qsizetype end = elementText.indexOf('"', start);
    if (end < 0)
        return QString();
    return QString::fromUtf8(elementText.mid(start, end - start));
}

QByteArray TXTagFilerGroup::WriteObject() {
    if (!Obj || ObjectTag.isEmpty())
        return {};
    return element(ObjectTag.toUtf8(), QByteArray(), ObjectText()) + kLineBreak;
}

QByteArray TXTagFilerGroup::WriteItem(host::Object* item) {
    const QByteArray tag = ItemTag.toUtf8();
    // The name written here is the one TagItemName recovers when the text is read.
    if (auto* collectionItem = dynamic_cast<host::CollectionItem*>(item))
        return element(tag, collectionItem->DisplayName().toUtf8(), ItemText(item)) + kLineBreak;
    if (auto* named = dynamic_cast<TXNamedPersistent*>(item))
        return element(tag, named->Name().toUtf8(), ItemText(item)) + kLineBreak;
    return element(tag, QByteArray(), ItemText(item));
}

QByteArray TXTagFilerGroup::WriteGroupText(TXProgress* progress) {
    // The inherited method ends progress whether it returns or raises, so it must not be ended
    // again here.
    const QByteArray content = TXTextFilerGroup::WriteGroupText(progress);
    if (TagName.isEmpty())
        return content;
    return element(TagName.toUtf8(), QByteArray(), content) + kLineBreak;
}

bool TXTagFiler::ParseText(const QByteArray& text, TXProgress* progress) {
    bool ok = true;
    try {
        if (!RootTag.isEmpty() && !hasOpeningTag(RootTag.toUtf8(), text))
            throw host::EReadError(QStringLiteral("The text has no root tag %1").arg(RootTag));
        // A filer without groups still gets a maximum of 1, not 0. Groups that aren't tag groups
        // are passed over below but still advance the position.
        if (progress)
            progress->SetMax(uint32_t(qMax(Groups.Count(), 1)));
        for (int i = 0; i < Groups.Count(); ++i) {
            if (auto* group = dynamic_cast<TXTagFilerGroup*>(Groups.Items(i)))
                readGroup(group, text);
            if (progress)
                progress->SetPosition(uint32_t(i + 1));
        }
    } catch (const std::exception&) {
        // Nothing is rolled back: groups and items read before the failure keep their new content.
        ok = false;
    }
    EndProgress(progress);
    if (!ok)
        SetThreadErrorIfEmpty(xecRead);
    return ok;
}

QByteArray TXTagFiler::SaveGroupsText(TXProgress* progress) {
    // This call ends progress too, before the root element is built.
    const QByteArray groups = TXTextFiler::SaveGroupsText(progress);
    if (RootTag.isEmpty())
        return groups;
    return element(RootTag.toUtf8(), QByteArray(), groups);
}

} // namespace XCore
