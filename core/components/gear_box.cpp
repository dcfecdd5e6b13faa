/*
 * Spreads preparation, window handover and release from a box to its gears, and turns hot key
 * messages into numbered commands. An engine box prepares its gears first and hands over its
 * window afterwards, so a gear's Prepare cannot count on that handle yet. A hot key travels as a
 * message through the box's own window to WndProc, which asks the gears for their commands.
 */
#include "core/components/gear_box.h"

namespace XCore::XEngine {

X_DEFINE_CLASS(TXMessageGear)
X_DEFINE_CLASS(TXGearBox)
X_DEFINE_CLASS(TXEngineBox)

TXMessageGear::TXMessageGear(host::Component* owner)
    : TXGear(owner), window_(std::make_unique<host::MessageWindow>(
                         host::MessageWindow::WindowMethod(this, &TXMessageGear::windowMessage))) {}

TXMessageGear::~TXMessageGear() = default;

TXGearBox::TXGearBox(host::Component* owner) : TXGear(owner) {
    updateLock_.OnBegin = TXAnyProcedure(this, &TXGearBox::UpdateBegun);
    updateLock_.OnEnd = TXAnyProcedure(this, &TXGearBox::UpdateEnded);
}

bool TXGearBox::Prepare() {
    bool prepared = TXGear::Prepare();
    // The gear's call stands left of the &&, so an earlier failure does not keep later gears from
    // being asked.
    for (int i = 0; i < gears_.Count(); ++i)
        prepared = gears_.Items(i)->Prepare() && prepared;
    return prepared;
}

void TXGearBox::SetHandle(host::MessageWindow* window) {
    TXGear::SetHandle(window);
    for (int i = 0; i < gears_.Count(); ++i) {
        TXGear* gear = gears_.Items(i);
        // Message gears and engine boxes each declare their own UseOwnHandle with no shared base
        // for it, hence two casts. A nested engine box then passes its own window, not this one,
        // to its gears.
        if (auto* messageGear = dynamic_cast<TXMessageGear*>(gear))
            messageGear->UseOwnHandle();
        else if (auto* engineBox = dynamic_cast<TXEngineBox*>(gear))
            engineBox->UseOwnHandle();
        else
            gear->SetHandle(window);
    }
}

void TXGearBox::ReleaseHandle() {
    TXGear::ReleaseHandle();
    for (int i = 0; i < gears_.Count(); ++i)
        gears_.Items(i)->ReleaseHandle();
}

void TXGearBox::BeforeDestruction() {
    gears_.FreeGears();
    TXGear::BeforeDestruction();
}

TXEngineBox::TXEngineBox(host::Component* owner)
    : TXGearBox(owner), window_(std::make_unique<host::MessageWindow>(
                            host::MessageWindow::WindowMethod(this, &TXEngineBox::windowMessage))) {
}

TXEngineBox::~TXEngineBox() = default;

bool TXEngineBox::Prepare() {
    const bool prepared = TXGearBox::Prepare();
    // Runs even when a gear failed to prepare; the failure shows only in the result.
    UseOwnHandle();
    return prepared;
}

void TXEngineBox::WndProc(host::WindowMessage& message) {
    if (message.Msg != WM_HOTKEY)
        return;
    const auto hotKeyId = int32_t(message.WParam);
    for (int i = 0; i < Gears().Count(); ++i) {
        TXGear* gear = Gears().Items(i);
        // A command of 0 means the gear does not claim the key. The loop goes on after a match, so
        // several gears can answer one key.
        if (const int32_t command = gear->HotKeyCommand(hotKeyId))
            ExecuteIntCommand(nullptr, 0, xhtCustom, gear->Name(), command, QString());
    }
}

void TXEngineBox::HandleHotKey(int32_t hotKeyId) {
    // The cast through uint32_t keeps a negative id from being sign-extended to 64 bits: -1
    // travels as 0xFFFFFFFF, and WndProc narrows it back to -1.
    window_->SendMessage(WM_HOTKEY, uintptr_t(uint32_t(hotKeyId)));
}

} // namespace XCore::XEngine
