#pragma once
// How a dialog component drives a form without knowing its class: it sets the form up
// through IXFormOptions, then shows, ends and releases it through IXForm.
#include "appframe/forms/form_kinds.h"
#include "core/messaging/observer_interfaces.h"

#include <QRect>
#include <QString>

namespace XLoom {

class IXFormOptions : public virtual host::IInterface {
public:
    virtual QString GetCaption() const = 0;
    virtual void SetCaption(const QString& value) = 0;
    virtual TFormBorderStyle GetBorderStyle() const = 0;
    virtual void SetBorderStyle(TFormBorderStyle value) = 0;
    // The form's rectangle on the desktop (its painted frame included).
    virtual QRect GetBoundsRect() const = 0;
    virtual void SetBoundsRect(const QRect& value) = 0;
    // The size inside the form's frame.
    virtual int GetClientWidth() const = 0;
    virtual void SetClientWidth(int value) = 0;
    virtual int GetClientHeight() const = 0;
    virtual void SetClientHeight(int value) = 0;
    virtual int GetLeft() const = 0;
    virtual void SetLeft(int value) = 0;
    virtual int GetTop() const = 0;
    virtual void SetTop(int value) = 0;
    virtual TPosition GetPosition() const = 0;
    virtual void SetPosition(TPosition value) = 0;
    virtual TWindowState GetWindowState() const = 0;
    virtual void SetWindowState(TWindowState value) = 0;
};

class IXForm : public virtual host::IInterface {
public:
    // The form's own observable: subscribing here hears the form's life and requests.
    virtual XCore::IXObservable* GetObservable() = 0;
    virtual XCore::IXObserver* GetObserver() = 0;
    virtual IXFormOptions* GetOptions() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Shows the form modally and returns its result.
    virtual int ShowModal() = 0;
    // Ends the modal loop with Value (the form may still refuse to close).
    virtual void SetModalResult(int value) = 0;
    // Frees the form once the events already queued have run (after its modal loop).
    virtual void Release() = 0;
    // True while the form runs its modal loop.
    virtual bool IsModal() const = 0;
    virtual bool IsVisible() const = 0;
};

} // namespace XLoom
