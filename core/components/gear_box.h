#pragma once
// Gears with a hidden window of their own, and boxes that hold gears: a box asks all of its
// gears to prepare and hands its window on to them; an engine box has its own window and
// dispatches hot keys to its gears.
#include "core/components/gear.h"
#include "core/filers/update_lock.h"

namespace XCore::XEngine {

// A gear with its own hidden window, whose messages go to WndProc.
class TXMessageGear : public TXGear {
    X_OBJECT(TXMessageGear, TXGear)
public:
    explicit TXMessageGear(host::Component* owner = nullptr);
    ~TXMessageGear() override;

    // The default answer to every message (result 0); descendants handle their messages.
    virtual void WndProc(host::WindowMessage& /*message*/) {}
    // Takes its own window as its handle.
    virtual void UseOwnHandle() { SetHandle(window_.get()); }
    host::MessageWindow* OwnWindow() const { return window_.get(); }

private:
    void windowMessage(host::WindowMessage& message) { WndProc(message); }
    std::unique_ptr<host::MessageWindow> window_;
};

class TXGearBox : public TXGear {
    X_OBJECT(TXGearBox, TXGear)
public:
    explicit TXGearBox(host::Component* owner = nullptr);

    // The box's own gears, freed with the box.
    TXGearList& Gears() { return gears_; }
    // The box's own answer and every gear's, combined by AND; every gear is asked.
    bool Prepare() override;
    // Message gears and engine boxes take their own windows; every other gear takes Window.
    void SetHandle(host::MessageWindow* window) override;
    void ReleaseHandle() override;

    void BeginUpdate() { updateLock_.BeginUpdate(); }
    void EndUpdate() { updateLock_.EndUpdate(); }

protected:
    virtual void UpdateBegun() {}
    virtual void UpdateEnded() {}
    // The gears go first, then the gear's own departure.
    void BeforeDestruction() override;

private:
    TXGearList gears_{true};
    TXUpdateLock updateLock_;
};

class TXEngineBox : public TXGearBox {
    X_OBJECT(TXEngineBox, TXGearBox)
public:
    explicit TXEngineBox(host::Component* owner = nullptr);
    ~TXEngineBox() override;

    // The box's Prepare, then it takes its own window (passing it on to its gears).
    bool Prepare() override;
    // A hot key runs the box's command once for every gear that claims it, in gear order,
    // with the claiming gear's name; an unclaimed key and every other message get the
    // default answer.
    virtual void WndProc(host::WindowMessage& message);
    virtual void UseOwnHandle() { SetHandle(window_.get()); }
    host::MessageWindow* OwnWindow() const { return window_.get(); }

    // Delivers a hot key to the box's window as the system would. Nothing in the program
    // registers a global hot key (and Wayland offers none), so this is the only way in.
    void HandleHotKey(int32_t hotKeyId);

private:
    void windowMessage(host::WindowMessage& message) { WndProc(message); }
    std::unique_ptr<host::MessageWindow> window_;
};

} // namespace XCore::XEngine
