/*
 * Saves and loads a single object by wrapping it in a component that publishes the object and its
 * class name, written as XML or as component text. Because the class name travels with the data, a
 * load can first find the class, then create the object, and then read the properties into it. The
 * loading methods meet in createAndRead and finishLoad, which turn exceptions into a result and
 * free an object made for a failed load. The functions at the end use a temporary wrapper or
 * choose the reader by the first byte.
 */
#include "core/streaming/object_component.h"

#include "core/base/class_factory.h"
#include "core/errors/thread_errors.h"
#include "core/filers/data_index.h"
#include "core/streaming/form_text.h"
#include "core/text/stream_text.h"
#include "core/text/tag_text.h"
#include "core/text/text_search.h"
#include "core/xml/xml_document.h"
#include "host/owned.h"

namespace XCore {

X_DEFINE_CLASS_PROPS(TXObjectComponent)

namespace {

// The class name that a component text assigns to ObjClassName: the rest of that line,
// trimmed and out of its quotes.
QString formClassName(const QString& text) {
    static const QString key = QStringLiteral("ObjClassName");
    // Positions count from 1, with 0 for not found. In "ObjClassName = 'TXFoo'" the rest of the
    // line is trimmed to "= 'TXFoo'" and then to TXFoo. A hit without "=" after it, such as one
    // inside a string, is passed over and the search goes on.
    for (int at = PosFromText(key, text, 1); at > 0; at = PosFromText(key, text, at + 1)) {
        QString rest = text.mid(at - 1 + key.size());
        const qsizetype end = rest.indexOf(u'\n');
        rest = rest.left(end < 0 ? rest.size() : end).trimmed();
        if (!rest.startsWith(u'='))
            continue;
        rest = rest.mid(1).trimmed();
        // The length check keeps a lone quote from counting as both the opening and the closing
        // one.
        if (rest.size() >= 2 && rest.startsWith(u'\'') && rest.endsWith(u'\''))
            rest = rest.mid(1, rest.size() - 2);
        return rest;
    }
    return QString();
}

QString xmlClassName(const QString& text) {
    return XmlUnescape(
        TextBetween(QStringLiteral("<p name=\"ObjClassName\">"), QStringLiteral("</p>"), text));
}

QByteArray wholeStream(host::Stream* stream) {
    // Rewinds first, so the position the caller left the stream at does not matter.
    stream->SetPosition(0);
    return ReadStreamUTF8(stream, -1);
}

} // namespace

TXObjectComponent::TXObjectComponent(host::Component* owner)
    : TXComponent(owner), baseClass_(&host::Persistent::StaticClass()) {}

void TXObjectComponent::DescribeProperties(host::PropertyList& list) {
    list.Add("ObjClassName", &TXObjectComponent::ObjClassName, &TXObjectComponent::SetObjClassName);
    // Obj is published without a setter: a load reads into the object that is there, under names
    // such as "Obj.Count", so it must exist before reading starts.
    list.Add("Obj", &TXObjectComponent::Obj);
}

void TXObjectComponent::SetObjClassName(const QString& name) {
    // The text being loaded sets this property too. Without the loading_ check, a differing name
    // would drop the object just being filled.
    if (loading_ || name == objClassName_)
        return;
    // The old object belongs to the former class and is dropped here, not freed.
    obj_ = nullptr;
    objClassName_ = name;
    objClass_ = name.isEmpty() ? nullptr : FindClassSafe(name);
}

// Keeps the object, its class and its name in step; null clears all three. It is not blocked
// during a load, unlike the two setters by class.
void TXObjectComponent::SetObj(host::Object* obj) {
    obj_ = obj;
    objClass_ = obj ? &obj->ClassType() : nullptr;
    objClassName_ = obj ? obj->ClassName() : QString();
}

void TXObjectComponent::SetObjClass(const host::MetaClass* cls) {
    if (loading_ || cls == objClass_)
        return;
    obj_ = nullptr;
    objClass_ = cls;
    objClassName_ = cls ? cls->ClassName() : QString();
}

bool TXObjectComponent::CreateObject() {
    if (supplied_)
        return true;
    // The class may have come from the text, so it must descend from both Persistent and the base
    // class set by the caller; otherwise nothing is created.
    if (!objClass_ || !objClass_->InheritsFrom(host::Persistent::StaticClass()) ||
        !objClass_->InheritsFrom(*baseClass_))
        return false;
    obj_ = CreateInstanceOf(objClass_);
    return obj_ != nullptr;
}

bool TXObjectComponent::SaveToStream(host::Stream* stream, bool asFormText) {
    if (!asFormText)
        return SaveObjectToXMLStream(this, stream, false);
    // Writes this wrapper, not the bare object, so that the text carries ObjClassName for the
    // later load.
    WriteStreamRaw(stream, WriteFormText(this, Name()));
    return true;
}

bool TXObjectComponent::SaveToStreamChecked(host::Stream* stream, bool asFormText, uint8_t raise) {
    bool ok = false;
    try {
        // Emptying the stream first keeps the tail of a longer old content from remaining behind
        // the new text.
        stream->SetSize(0);
        stream->SetPosition(0);
        ok = SaveToStream(stream, asFormText);
    } catch (const std::exception&) {
        ok = false;
    }
    // Stands outside the try block, so anything it throws reaches the caller.
    SetThreadResultIfEmpty(ok, xecWrite, 0, QString(), raise);
    return ok;
}

bool TXObjectComponent::SaveObject(host::Object* obj, host::Stream* stream, bool asFormText,
                                   uint8_t raise) {
    SetObj(obj);
    return SaveToStreamChecked(stream, asFormText, raise);
}

bool TXObjectComponent::finishLoad(bool ok, bool created, uint8_t raise) {
    // Reset before the result is reported, so that an exception from the report cannot leave the
    // setters blocked.
    loading_ = false;
    if (!ok && created && obj_) {
        obj_->Free(); // made here for a text that could not be read: nobody else holds it
        obj_ = nullptr;
    }
    SetThreadResultIfEmpty(ok, xecRead, 0, QString(), raise);
    return ok;
}

bool TXObjectComponent::createAndRead(const std::function<void()>& read, uint8_t raise) {
    loading_ = true;
    bool created = false, ok = false;
    try {
        // A supplied object must not count as created, or finishLoad would free an object that
        // belongs to someone else.
        created = !supplied_ && CreateObject();
        if (created || supplied_) {
            read();
            ok = true;
        } else {
            obj_ = nullptr;
        }
    } catch (const std::exception&) {
        ok = false;
    }
    return finishLoad(ok, created, raise);
}

bool TXObjectComponent::LoadFromStream(host::Stream* stream, const host::MetaClass* cls,
                                       uint8_t raise) {
    if (!supplied_) {
        // The class comes from the caller here, not from the text. An empty stream is no failure:
        // ComponentFromStream reads nothing, and the new object keeps its initial values.
        objClass_ = cls;
        objClassName_ = cls ? cls->ClassName() : QString();
    }
    return createAndRead([&] { ComponentFromStream(stream, this); }, raise);
}

bool TXObjectComponent::LoadFromText(const QByteArray& text, uint8_t raise) {
    if (text.isEmpty())
        return finishLoad(false, false, raise);
    if (!supplied_) {
        const QString plain = QString::fromLatin1(text);
        // Has to run before createAndRead sets loading_, since the setter does nothing from then
        // on. A text without a class name gives an empty one, and CreateObject then refuses.
        SetObjClassName(text.startsWith('o') ? formClassName(plain) : xmlClassName(plain));
    }
    return createAndRead([&] { ComponentFromText(text, this); }, raise);
}

bool TXObjectComponent::LoadFromStreamAuto(host::Stream* stream, uint8_t raise) {
    QByteArray text;
    try {
        text = wholeStream(stream);
    } catch (const std::exception&) {
        SetThreadResultIfEmpty(false, xecRead, 0, QString(), raise);
        return false;
    }
    return LoadFromText(text, raise);
}

bool TXObjectComponent::LoadCollectionItem(host::Collection* collection, host::Stream* stream,
                                           uint8_t raise) {
    host::CollectionItem* item = collection->Add();
    SetObj(item);
    // Makes the load fill the item just added instead of creating an object, and keeps the class
    // fields as SetObj set them.
    supplied_ = true;
    // A raise of 1 is passed on as 0; the caller's own value is applied at the end, after the
    // failed item has been removed.
    const bool ok = LoadFromStream(stream, &collection->ItemClass(), raise == 1 ? 0 : raise);
    supplied_ = false;
    if (!ok) {
        SetObj(nullptr);
        item->Free();
    }
    SetThreadResultIfEmpty(ok, xecRead, 0, QString(), raise);
    return ok;
}

host::Object* ObjectFromStream(host::Stream* stream, const host::MetaClass& base, uint8_t raise) {
    host::Owned<TXObjectComponent> wrapper(host::Construct<TXObjectComponent>());
    wrapper->SetBaseClass(base);
    if (!wrapper->LoadFromStreamAuto(stream, raise))
        return nullptr;
    // The wrapper goes away here but the object stays, and the caller has to free it.
    return wrapper->Obj();
}

bool LoadDataIndexFromStream(TXDataIndex* dataIndex, host::Stream* stream, uint8_t raise) {
    host::Owned<host::Object> read(ObjectFromStream(stream, TXDataIndex::StaticClass(), raise));
    if (!read)
        return false;
    try {
        // The cast holds because CreateObject accepted only classes descending from TXDataIndex.
        // The caller's index is filled by Assign, and the object read is freed on leaving.
        dataIndex->Assign(static_cast<TXDataIndex*>(read.get()));
        return true;
    } catch (const std::exception&) {
        SetThreadResultIfEmpty(false, xecRead, 0, QString(), raise);
        return false;
    }
}

bool SaveObjectAsText(host::Object* obj, host::Stream* stream, bool asFormText, uint8_t raise) {
    host::Owned<TXObjectComponent> wrapper(host::Construct<TXObjectComponent>());
    return wrapper->SaveObject(obj, stream, asFormText, raise);
}

void ComponentFromText(const QByteArray& text, host::Object* component) {
    if (text.startsWith('o'))
        ComponentFromFormText(text, component);
    else if (!LoadObjectFromXMLText(component, text))
        throw host::EReadError(QStringLiteral("XML: the object could not be read whole"));
}

void ComponentFromStream(host::Stream* stream, host::Object* component) {
    if (stream->Size() == 0)
        return;
    ComponentFromText(wholeStream(stream), component);
}

void ComponentFromFormText(const QByteArray& text, host::Object* root) {
    ReadFormText(text, root);
}

void ComponentFromFormStream(host::Stream* stream, host::Object* root) {
    ReadFormText(wholeStream(stream), root);
}

} // namespace XCore
