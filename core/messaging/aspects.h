/*
 * Builds the class tree that notification matching walks, so the parent given to an aspect decides
 * which broader subscriptions receive it. Macros declare the classes that add no fields, while the
 * others take their data in the constructor and expose it as public fields. A sender hands a new
 * aspect to a notification, which owns and frees it; observers read the fields during delivery.
 * Moving a class to another parent changes who is notified, without any compile error at the
 * subscriptions.
 */
#pragma once
// Aspects: the payload of a notification, whose class says what happened. Subscriptions
// match by aspect class, so a subscription for a base class sees its descendants too.
#include "core/base/object.h"
#include "core/errors/error_data.h"

#include <QString>
#include <cstdint>

namespace XCore {

// Action ids of the base layer.
enum TXActionId : int32_t {
    // The enum is unscoped with a fixed 32-bit type, so these ids pass to the int32_t action
    // parameters without a cast.
    xaCancel = -30,
    xaPrevious = -31,
    xaNext = -32,
    xaHelp = -100,
    xaAbout = -200,
};

// Root of what a notification can carry, since AXNotification accepts a TXCustomAspect pointer.
class TXCustomAspect : public TXObject {
    X_OBJECT(TXCustomAspect, TXObject)
public:
    TXCustomAspect() = default;
};

// Declares an aspect class without fields of its own.
#define X_PLAIN_ASPECT(Self, Parent)                                                               \
    class Self : public Parent {                                                                   \
        X_OBJECT(Self, Parent)                                                                     \
    public:                                                                                        \
        Self() = default;                                                                          \
    };

// The macro ends its class with a semicolon, so its uses need none.
X_PLAIN_ASPECT(TXAppTerminateAspect, TXCustomAspect)
X_PLAIN_ASPECT(TXAppTerminatedAspect, TXCustomAspect)

class TXAppCustomActivateAspect : public TXCustomAspect {
    X_OBJECT(TXAppCustomActivateAspect, TXCustomAspect)
public:
    explicit TXAppCustomActivateAspect(int32_t value = 0) : Value(value) {}
    int32_t Value;
};

class TXAppOpenAspect : public TXCustomAspect {
    X_OBJECT(TXAppOpenAspect, TXCustomAspect)
public:
    explicit TXAppOpenAspect(int32_t value = 0) : Value(value) {}
    int32_t Value;
};

// A subscription for TXObjectStateAspect also receives the destroying and assemble aspects.
// TXSystemTimeChangedAspect sits under the system branch, so a TXTimeAspect subscription does not
// receive it.
X_PLAIN_ASPECT(TXObjectStateAspect, TXCustomAspect)
X_PLAIN_ASPECT(TXDestroyingAspect, TXObjectStateAspect)
X_PLAIN_ASPECT(TXAssembleAspect, TXObjectStateAspect)
X_PLAIN_ASPECT(TXSystemAspect, TXCustomAspect)
X_PLAIN_ASPECT(TXSystemTimeChangedAspect, TXSystemAspect)
X_PLAIN_ASPECT(TXTimeAspect, TXCustomAspect)

class TXTimeElapsedTicks : public TXTimeAspect {
    X_OBJECT(TXTimeElapsedTicks, TXTimeAspect)
public:
    explicit TXTimeElapsedTicks(int32_t ticks = 0) : Ticks(ticks) {}
    int32_t Ticks; // milliseconds
};

// A request that any observer may veto with Cancel.
class TXRequestActionAspect : public TXCustomAspect {
    X_OBJECT(TXRequestActionAspect, TXCustomAspect)
public:
    explicit TXRequestActionAspect(int32_t action = 0, int32_t data = 0)
        : Action(action), Data(data) {}
    // The delivery loop does not look at this flag, so later observers are still called after a
    // veto. The requester reads Cancelled once delivery is over, and must still hold the
    // notification then, because it owns this aspect.
    void Cancel() { Cancelled = true; }
    int32_t Action;
    int32_t Data;
    bool Cancelled = false;
};

// Fixes the action to xaCancel and leaves just the data to the caller. It is a request and not a
// TXActionAspect, so subscriptions for user actions miss it although TXActionCancelAspect carries
// the same id, -30.
class TXRequestActionCancelAspect : public TXRequestActionAspect {
    X_OBJECT(TXRequestActionCancelAspect, TXRequestActionAspect)
public:
    explicit TXRequestActionCancelAspect(int32_t data = 0)
        : TXRequestActionAspect(xaCancel, data) {}
};

// An action chosen by the user.
class TXActionAspect : public TXCustomAspect {
    X_OBJECT(TXActionAspect, TXCustomAspect)
public:
    explicit TXActionAspect(int32_t action = 0, int32_t data = 0) : Action(action), Data(data) {}
    // Kept as a plain integer, so ids outside TXActionId fit as well.
    int32_t Action;
    int32_t Data;
};

// Ties an aspect class to one action id: TXActionHelpAspect(5) has Action -100 and Data 5.
#define X_ACTION_ASPECT(Self, Id)                                                                  \
    class Self : public TXActionAspect {                                                           \
        X_OBJECT(Self, TXActionAspect)                                                             \
    public:                                                                                        \
        explicit Self(int32_t data = 0) : TXActionAspect(Id, data) {}                              \
    };

// Matching goes by class and not by Action. A plain TXActionAspect built with xaCancel does not
// reach a subscription for TXActionCancelAspect, while a TXActionCancelAspect does reach one for
// TXActionAspect.
X_ACTION_ASPECT(TXActionCancelAspect, xaCancel)
X_ACTION_ASPECT(TXActionAboutAspect, xaAbout)
X_ACTION_ASPECT(TXActionHelpAspect, xaHelp)
X_ACTION_ASPECT(TXActionPreviousAspect, xaPrevious)
X_ACTION_ASPECT(TXActionNextAspect, xaNext)

X_PLAIN_ASPECT(TXChangedAspect, TXCustomAspect)
X_PLAIN_ASPECT(TXSizeChangedAspect, TXChangedAspect)
X_PLAIN_ASPECT(TXMovingAspect, TXChangedAspect)
X_PLAIN_ASPECT(TXMovedAspect, TXChangedAspect)
X_PLAIN_ASPECT(TXShownAspect, TXChangedAspect)
X_PLAIN_ASPECT(TXHiddenAspect, TXChangedAspect)
X_PLAIN_ASPECT(TXFocusChangedAspect, TXChangedAspect)

// A change of a data object of type D (not owned); one aspect class per data type.
template <typename D> class TXDataChangedAspect : public TXChangedAspect {
public:
    using inherited = TXChangedAspect;
    // The data object has to outlive the delivery, which may come later when the notification is
    // posted.
    explicit TXDataChangedAspect(D* data = nullptr) : Data(data) {}
    // Written by hand because the class is a template. Each D gets its own static MetaClass, and
    // matching compares their addresses, so the shared name does not mix up two data types.
    static const host::MetaClass& StaticClass() {
        static const host::MetaClass cls("TXDataChangedAspect", &TXChangedAspect::StaticClass(),
                                         nullptr, nullptr);
        return cls;
    }
    // Delivery asks the aspect for its class through this override; without it the aspect would
    // pass for a plain TXChangedAspect.
    const host::MetaClass& ClassType() const override { return StaticClass(); }
    D* Data;
};

X_PLAIN_ASPECT(TXOperationAspect, TXCustomAspect)

// An operation ended; carries the operation's text and a copy of its error record.
class TXCustomOperationTerminatedAspect : public TXOperationAspect {
    X_OBJECT(TXCustomOperationTerminatedAspect, TXOperationAspect)
public:
    TXCustomOperationTerminatedAspect(const QString& text = QString(),
                                      const TXErrorData& error = {})
        : Text(text), Error(error) {}
    // Text and error are held by value, so a late delivery does not depend on the operation still
    // being alive.
    QString Text;
    TXErrorData Error;
};

// Inherits the constructors, so the text and error arguments stay optional. The classes made here
// are siblings: a subscription for one misses the other, and one for the shared base receives
// both.
#define X_OPERATION_TERMINATED_ASPECT(Self)                                                        \
    class Self : public TXCustomOperationTerminatedAspect {                                        \
        X_OBJECT(Self, TXCustomOperationTerminatedAspect)                                          \
    public:                                                                                        \
        using TXCustomOperationTerminatedAspect::TXCustomOperationTerminatedAspect;                \
    };

X_OPERATION_TERMINATED_ASPECT(TXOperationTerminatedAspect)
X_OPERATION_TERMINATED_ASPECT(TXOperationThreadTerminatedAspect)

X_PLAIN_ASPECT(TXProgressAspect, TXOperationAspect)

class TXProgressSectionChangedAspect : public TXProgressAspect {
    X_OBJECT(TXProgressSectionChangedAspect, TXProgressAspect)
public:
    explicit TXProgressSectionChangedAspect(const QString& section = QString())
        : Section(section) {}
    QString Section;
};

class TXProgressStyleChangedAspect : public TXProgressAspect {
    X_OBJECT(TXProgressStyleChangedAspect, TXProgressAspect)
public:
    explicit TXProgressStyleChangedAspect(uint8_t style = 0) : Style(style) {}
    uint8_t Style;
};

class TXProgressChangedAspect : public TXProgressAspect {
    X_OBJECT(TXProgressChangedAspect, TXProgressAspect)
public:
    explicit TXProgressChangedAspect(int32_t position = 0) : Position(position) {}
    // 250 means a quarter done; the constructor stores the value without clamping it.
    int32_t Position; // 0..1000
};

X_PLAIN_ASPECT(TXLogAspect, TXCustomAspect)
X_PLAIN_ASPECT(TXLogClearAspect, TXLogAspect)

class TXLogStringAspect : public TXLogAspect {
    X_OBJECT(TXLogStringAspect, TXLogAspect)
public:
    explicit TXLogStringAspect(const QString& line = QString()) : Line(line) {}
    QString Line;
};

// The class of a subscription removed during a delivery; no aspect descends from it, so
// the entry matches nothing until it is purged.
class TXDeletedObserverAspect : public TXObject {
    // Derived from TXObject and not from TXCustomAspect, so a notification cannot carry it.
    X_OBJECT(TXDeletedObserverAspect, TXObject)
};

} // namespace XCore
