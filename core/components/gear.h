#pragma once
// The component gear: a component on a form or data module that receives text and numbered
// commands (from buttons, menus, hot keys and delayed timers) and may be handed a hidden
// window by the box it sits in. Unrelated to the message engine's gear.
#include "core/base/component.h"
#include "core/base/hit_type.h"
#include "host/message_window.h"

#include <memory>

class QObject;

namespace XCore::XEngine {

using TXCommandEvent =
    host::Method<void(host::Object* sender, int32_t monitor, TXHitType hit, const QString& hitName,
                      const QString& command, const QString& args)>;
using TXIntCommandEvent =
    host::Method<void(host::Object* sender, int32_t monitor, TXHitType hit, const QString& hitName,
                      int32_t command, const QString& args)>;

// The window message of a hot key (wParam: the hot key's id).
constexpr uint32_t WM_HOTKEY = 0x0312;

class TXGear : public TXComponent {
    X_OBJECT(TXGear, TXComponent)
public:
    explicit TXGear(host::Component* owner = nullptr) : TXComponent(owner) {}
    ~TXGear() override;

    bool Active() const { return active_; }
    virtual void SetActive(bool value) { active_ = value; }
    // The hidden window the gear's box handed over; nullptr until then.
    host::MessageWindow* Handle() const { return handle_; }

    virtual void DoCommand(host::Object* /*sender*/, int32_t /*monitor*/, TXHitType /*hit*/,
                           const QString& /*hitName*/, const QString& /*command*/,
                           const QString& /*args*/) {}
    virtual void DoIntCommand(host::Object* /*sender*/, int32_t /*monitor*/, TXHitType /*hit*/,
                              const QString& /*hitName*/, int32_t /*command*/,
                              const QString& /*args*/) {}
    virtual bool Prepare() { return true; }
    virtual void SetHandle(host::MessageWindow* window) { handle_ = window; }
    virtual void ReleaseHandle() {}
    // The command of the hot key, 0 when the key is not this gear's.
    virtual int32_t HotKeyCommand(int32_t /*hotKeyId*/) { return 0; }

    // DoIntCommand, then OnIntCommand when assigned.
    void ExecuteIntCommand(host::Object* sender, int32_t monitor, TXHitType hit,
                           const QString& hitName, int32_t command, const QString& args);

    TXCommandEvent OnCommand;
    TXIntCommandEvent OnIntCommand;

protected:
    // The gear leaves: inactive, and its handle released when it had one (with the gear's
    // own ReleaseHandle, while the whole object still stands).
    void BeforeDestruction() override;

private:
    bool active_ = true;
    host::MessageWindow* handle_ = nullptr;
};

// A list of gears; an owning list frees its gears with it. A gear freed elsewhere leaves
// the list.
class TXGearList : public TXComponentList<TXGear> {
public:
    explicit TXGearList(bool ownsGears) : ownsGears_(ownsGears) {}
    ~TXGearList();
    TXGear* Items(int index) const { return GetItem(index); }
    // Frees the gears when the list owns them, else only forgets them.
    void FreeGears();

private:
    bool ownsGears_;
};

} // namespace XCore::XEngine
