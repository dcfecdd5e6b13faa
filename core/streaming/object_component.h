#pragma once
// Component streaming: any persistent object stored as text with its class named inside
// the text. The wrapper component TXObjectComponent publishes the class name and the
// object; streaming the wrapper streams the object as its nested property. Two text forms
// are read: the component text form (first byte "o", as in "object") and the XML object
// format (anything else); the wrapper writes either.
//
// Creating an object from a class name read from data always names the class it must
// descend from: a name that is not registered, or names a class outside that base, is
// refused (44) and nothing is created.
#include "core/base/component.h"
#include "host/collection.h"
#include "host/property_info.h"
#include "host/stream.h"

#include <functional>

namespace XCore {

class TXDataIndex;

class TXObjectComponent : public TXComponent {
    X_OBJECT(TXObjectComponent, TXComponent)
public:
    explicit TXObjectComponent(host::Component* owner = nullptr);
    static void DescribeProperties(host::PropertyList& list);

    const QString& ObjClassName() const { return objClassName_; }
    // Unless loading: a different name drops the object (without freeing it) and takes the
    // class registered under the name (none for an empty or unknown name).
    void SetObjClassName(const QString& name);
    // The wrapped object; the wrapper never owns it.
    host::Object* Obj() const { return obj_; }
    // Takes the object with its class and class name (nullptr clears them).
    void SetObj(host::Object* obj);
    const host::MetaClass* ObjClass() const { return objClass_; }
    // Unless loading: a different class drops the object and takes the class and its name.
    void SetObjClass(const host::MetaClass* cls);
    // Every object the wrapper creates descends from this class (persistent by default).
    const host::MetaClass& BaseClass() const { return *baseClass_; }
    void SetBaseClass(const host::MetaClass& cls) { baseClass_ = &cls; }
    bool Loading() const { return loading_; }
    // The object was given from outside and is not created.
    bool Supplied() const { return supplied_; }
    void SetSupplied(bool value) { supplied_ = value; }

    // Writes the wrapper in the component text form or as compact XML.
    bool SaveToStream(host::Stream* stream, bool asFormText);
    // Empties the stream first; failures record 45.
    bool SaveToStreamChecked(host::Stream* stream, bool asFormText, uint8_t raise = 0);
    bool SaveObject(host::Object* obj, host::Stream* stream, bool asFormText, uint8_t raise = 0);
    // Reads the stream into an object of class Cls (unless one is supplied). Failures
    // record 44; an object created here for a text that fails is freed again.
    bool LoadFromStream(host::Stream* stream, const host::MetaClass* cls, uint8_t raise = 0);
    // Takes the class name from the text first ("ObjClassName = 'TClass'" in component
    // text, <p name="ObjClassName">TClass</p> in XML), creates the object (unless one is
    // supplied), then reads the text into it. An empty text fails. Failures record 44.
    bool LoadFromText(const QByteArray& text, uint8_t raise = 0);
    // The whole stream from its start as the text.
    bool LoadFromStreamAuto(host::Stream* stream, uint8_t raise = 0);
    // Adds an item to Collection and reads the stream into it; the item is deleted again
    // when that fails.
    bool LoadCollectionItem(host::Collection* collection, host::Stream* stream, uint8_t raise = 0);

protected:
    // Succeeds without creating for a supplied object; otherwise creates an instance of
    // ObjClass when it is a persistent class descending from BaseClass.
    virtual bool CreateObject();

private:
    // Creates the object (unless one is supplied), then runs Read while loading.
    bool createAndRead(const std::function<void()>& read, uint8_t raise);
    bool finishLoad(bool ok, bool created, uint8_t raise);

    QString objClassName_;
    host::Object* obj_ = nullptr;
    const host::MetaClass* objClass_ = nullptr;
    const host::MetaClass* baseClass_;
    bool loading_ = false;
    bool supplied_ = false;
};

// A new object of a class named in the stream's text, descending from Base; nullptr (44)
// when it cannot be read. The caller owns the object.
host::Object* ObjectFromStream(host::Stream* stream, const host::MetaClass& base,
                               uint8_t raise = 0);
// Reads a data index from the stream and assigns it to DataIndex.
bool LoadDataIndexFromStream(TXDataIndex* dataIndex, host::Stream* stream, uint8_t raise = 0);
// Obj through a new wrapper; failures record 45.
bool SaveObjectAsText(host::Object* obj, host::Stream* stream, bool asFormText, uint8_t raise = 0);

// Text beginning with "o" is read as component text, anything else as XML. Both raise
// EReadError when the text cannot be parsed.
void ComponentFromText(const QByteArray& text, host::Object* component);
// The same for the whole of Stream; an empty stream leaves the component as it is.
void ComponentFromStream(host::Stream* stream, host::Object* component);
// Component text into Root; the root keeps its own name.
void ComponentFromFormText(const QByteArray& text, host::Object* root);
void ComponentFromFormStream(host::Stream* stream, host::Object* root);

} // namespace XCore
