#pragma once
// The installer's persistence classes. Where the installer's build behaves as the
// program's framework (the assign protocol, update brackets, stream objects with their
// "Data"/"CData" properties, windows on streams, language-id lists, texts by language id)
// it uses the framework's classes; what differs or exists only here is defined below.
#include "core/base/component.h"
#include "core/base/object_list.h"
#include "core/container/stream_object.h"
#include "core/container/string_collection.h"
#include "core/filers/update_lock.h"
#include "core/locale/locale_id_list.h"
#include "core/locale/localized.h"
#include "core/volume/sub_stream.h"

#include "host/application.h"

#include <QRecursiveMutex>

namespace XInstall {

using XCore::TXChangeablePersistent;
using XCore::TXComponent;
using TXCollectionItem = XCore::TXLocalizedCollectionItem;
// A component that keeps a file's bytes (the built-in language container).
using TXStoredStream = XCore::TXStreamBox;
using XCore::TXLocaleIDStringList;
using XCore::TXPersistent;
using XCore::TXStreamObject;
using XCore::TXStringCollection;
using XCore::TXStringItem;
using XCore::TXSubStream;

// An assignable object with a language id (0 by default), a name, a stored flag and two
// free words that travel with it.
class TXObject : public XCore::TXLocalizedPersistent {
    X_OBJECT(TXObject, XCore::TXLocalizedPersistent)
public:
    static void DescribeProperties(host::PropertyList& list);

    bool Stored() const { return stored_; }
    void SetStored(bool value) { stored_ = value; }
    uint32_t Tag() const { return tag_; }
    void SetTag(uint32_t value) { tag_ = value; }
    uint32_t Tag2() const { return tag2_; }
    void SetTag2(uint32_t value) { tag2_ = value; }

protected:
    TXObject() = default;
    bool AssignFrom(host::Persistent* source) override;

private:
    bool stored_ = true;
    uint32_t tag_ = 0;
    uint32_t tag2_ = 0;
};

// The same with English (9) as its language.
class TXLgObject : public TXObject {
    X_OBJECT(TXLgObject, TXObject)
protected:
    TXLgObject() = default;
    void Initialize() override;
};

// An object whose changes are announced through OnChange, once per outermost update
// bracket; a whole Assign is one bracket.
class TXChangeableObject : public TXObject {
    X_OBJECT(TXChangeableObject, TXObject)
public:
    void BeginUpdate() { ++updateCount_; }
    // Closing the outermost bracket announces the change.
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }
    void Assign(host::Persistent* source) override;
    // Announces a change now, unless a bracket is open.
    void Changed();

    host::NotifyEvent OnChange;

protected:
    TXChangeableObject() = default;

private:
    int updateCount_ = 0;
};

// The same with a lock, for objects that other threads read.
class TXThreadableObject : public TXChangeableObject {
    X_OBJECT(TXThreadableObject, TXChangeableObject)
public:
    void Lock() override { mutex_.lock(); }
    bool TryLock() { return mutex_.tryLock(); }
    void Unlock() override { mutex_.unlock(); }

protected:
    TXThreadableObject() = default;

private:
    QRecursiveMutex mutex_;
};

// An owning object list with an attached language object. Assigning from another list
// adds a copy of each of its persistent items; other objects are skipped.
class TXObjectList : public XCore::TXObjectList<host::Object> {
public:
    TXObjectList();
    ~TXObjectList() override;

    TXLgObject* ListObj() const { return listObj_; }
    int AddCopies(XCore::TXCustomObjectList* source) override;

private:
    TXLgObject* listObj_;
};

// Localized look-ups in a collection of items with language ids: the item with exactly
// LgID, else its primary language (the low byte), else the owner's language, else 0, else
// 9 (when the owner's is not 9). -1 when none fits. OwnerLgID is the collection owner's id.
int FindLocalizedIndex(host::Collection* collection, int32_t lgID, int32_t ownerLgID);
// The same among the items named Name (compared with case).
int FindNamedLocalizedIndex(host::Collection* collection, const QString& name, int32_t lgID,
                            int32_t ownerLgID);
// The text of the string item found; empty when none.
QString FindLocalizedString(TXStringCollection* collection, int32_t lgID);

} // namespace XInstall
