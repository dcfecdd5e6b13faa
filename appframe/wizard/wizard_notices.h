/*
 * Defines the aspects that carry a wizard's changes as plain values, so that pages never touch the
 * window's widgets. Page states create the header and control notices, and the gear, subscribed to
 * those classes on each state, relays them to its own subscribers. The page change comes from the
 * gear itself, once the new page has been entered. Button notices derive from the control change,
 * so the same fields serve them.
 */
#pragma once
// What the page gear and its page states tell the wizard window: the page changed, the
// header shows, hides or changes, a button or another named control changes.
#include "core/messaging/aspects.h"

#include <QString>

namespace XLoom {

X_PLAIN_ASPECT(TXWizardPageChangedAspect, XCore::TXChangedAspect)

// The gear has switched to PageID.
template <typename TPageID> class TXWizardPageIDChangedAspect : public TXWizardPageChangedAspect {
public:
    using inherited = TXWizardPageChangedAspect;
    // The default is a value-initialized id, which is 0 for a number or an enum.
    explicit TXWizardPageIDChangedAspect(TPageID pageID = TPageID()) : PageID(pageID) {}
    // Each TPageID gets one class record of its own, built on the first call. Its parent is the
    // untyped page change, which ties the typed notice to a class that does not depend on the id
    // type.
    static const host::MetaClass& StaticClass() {
        static const host::MetaClass cls("TXWizardPageChangedAspect",
                                         &TXWizardPageChangedAspect::StaticClass(), nullptr,
                                         nullptr);
        return cls;
    }
    // Written by hand for the template; without it the object would report its base's class.
    const host::MetaClass& ClassType() const override { return StaticClass(); }
    TPageID PageID;
};

X_PLAIN_ASPECT(TXWizardHeaderShowAspect, XCore::TXChangedAspect)
X_PLAIN_ASPECT(TXWizardHeaderHideAspect, XCore::TXChangedAspect)

class TXWizardHeaderChangedAspect : public XCore::TXChangedAspect {
    X_OBJECT(TXWizardHeaderChangedAspect, XCore::TXChangedAspect)
public:
    explicit TXWizardHeaderChangedAspect(const QString& caption = QString(),
                                         int32_t showProgress = 0)
        : Caption(caption), ShowProgress(showProgress) {}
    QString Caption;
    int32_t ShowProgress; // non-zero: the header shows its progress bar
};

class TXWizardControlChangedAspect : public XCore::TXChangedAspect {
    X_OBJECT(TXWizardControlChangedAspect, XCore::TXChangedAspect)
public:
    // The flags come as enabled, then visible, while the fields are declared the other way round.
    // Both are bool, so swapped arguments would compile unnoticed.
    TXWizardControlChangedAspect(const QString& controlName = QString(),
                                 const QString& caption = QString(), bool enabled = false,
                                 bool visible = false)
        : ControlName(controlName), Caption(caption), Visible(visible), Enabled(enabled) {}
    QString ControlName;
    QString Caption;
    bool Visible;
    bool Enabled;
};

// The common base of the three button notices below. They fill the inherited fields in the
// constructor body, because an initializer list cannot name members of a base class.
X_PLAIN_ASPECT(TXWizardButtonChangedAspect, TXWizardControlChangedAspect)

// The window's three wizard buttons, by the names of their controls.
#define X_WIZARD_BUTTON_NOTICE(Self, Name)                                                         \
    class Self : public TXWizardButtonChangedAspect {                                              \
        X_OBJECT(Self, TXWizardButtonChangedAspect)                                                \
    public:                                                                                        \
        Self(const QString& caption = QString(), bool enabled = false, bool visible = false) {     \
            ControlName = QStringLiteral(Name);                                                    \
            Caption = caption;                                                                     \
            Enabled = enabled;                                                                     \
            Visible = visible;                                                                     \
        }                                                                                          \
    };

X_WIZARD_BUTTON_NOTICE(TXWizardPreviousButtonChangedAspect, "Prev")
X_WIZARD_BUTTON_NOTICE(TXWizardNextButtonChangedAspect, "Next")
X_WIZARD_BUTTON_NOTICE(TXWizardCancelButtonChangedAspect, "Cancel")

} // namespace XLoom
