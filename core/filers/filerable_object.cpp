/*
 * Copies, clears and tests small objects that carry a language id, a name and a second text, with
 * TryAssign turning a failed copy into a false result instead of an exception.
 */
#include "core/filers/filerable_object.h"

#include "core/locale/localized.h"

#include <exception>

namespace XCore {

X_DEFINE_CLASS_PROPS(TXFilerableObject)
X_DEFINE_CLASS(TXLgObject)

void TXFilerableObject::DescribeProperties(host::PropertyList& list) {
    list.Add("LgID", &TXFilerableObject::LgID, &TXFilerableObject::SetLgID);
}

bool TXFilerableObject::AssignFrom(host::Persistent* source) {
    auto* other = dynamic_cast<TXFilerableObject*>(source);
    if (!other)
        return false;
    // The second text and flags_ stay as they were. The stored flag goes through the virtual
    // SetStored, so an override sees the change.
    lgID_ = other->lgID_;
    name_ = other->name_;
    SetStored(other->stored_);
    idx_ = other->idx_;
    return true;
}

void TXFilerableObject::Assign(host::Persistent* source) {
    TXPersistent::Assign(source);
    if (auto* other = dynamic_cast<TXFilerableObject*>(source))
        text_ = other->text_;
}

bool TXFilerableObject::IsEmpty() const {
    // The stored flag, the position and flags_ don't count here.
    return TXPersistent::IsEmpty() && name_.isEmpty() && text_.isEmpty() && lgID_ == 0;
}

bool TXFilerableObject::TryAssign(host::Persistent* source) {
    try {
        if (AssignFrom(source))
            return true;
    } catch (const std::exception&) {
    }
    // A null source only makes the cast in AssignFrom fail, so it has to be stopped here before
    // the call through it.
    if (!source)
        return false;
    try {
        source->AssignTo(this);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TXLgObject::Clear() {
    TXFilerableObject::Clear();
    // The default id isn't 0, so IsEmpty returns false for a cleared language object.
    SetLgID(kDefaultLgID);
}

} // namespace XCore
