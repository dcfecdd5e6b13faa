#pragma once
// What a dialog component offers its callers (IXDialog, IXLazy), and what a form may offer
// its dialog: readers that set it up from the dialog's options and data before it shows, and
// a writer that puts the user's input back into the data after it was confirmed. A form
// implements only the ones it needs; the dialog looks each up on the form.
#include "core/messaging/observable_interfaces.h"

namespace XLoom {

class IXDialog : public virtual host::IInterface {
public:
    // The data object the dialog fills (the caller reads the user's choice from it).
    virtual host::Object* GetData() = 0;
    // The dialog's own observable: it reports its destruction there.
    virtual XCore::IXObservable* GetObservable() = 0;
    // Execute() == 1.
    virtual bool ExecuteOK() = 0;
    // Shows the form modally; the result (1 confirmed, 2 cancelled or failed, 0 nothing shown).
    virtual int Execute() = 0;
    // Shows the form without a modal loop; false when there is no form.
    virtual bool Show() = 0;
    // Ends the form with Result; false when there is no form.
    virtual bool Close(int result) = 0;
};

// A dialog whose form lives only while it is shown, unless LazyForm is off.
class IXLazy : public virtual host::IInterface {
public:
    virtual bool HasForm() const = 0;
    virtual bool GetLazyForm() const = 0;
    virtual void SetLazyForm(bool value) = 0;
};

template <typename TOptions> class IXOptionsReader : public virtual host::IInterface {
public:
    virtual void ReadOptions(TOptions* options) = 0;
};

template <typename TData> class IXDataReader : public virtual host::IInterface {
public:
    virtual void ReadData(TData* data) = 0;
};

template <typename TData> class IXDataWriter : public virtual host::IInterface {
public:
    virtual void WriteData(TData* data) = 0;
};

} // namespace XLoom
