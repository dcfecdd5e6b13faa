/*
 * Handles a gear's departure, its numbered commands and the emptying of gear lists.
 */
#include "core/components/gear.h"

namespace XCore::XEngine {

X_DEFINE_CLASS(TXGear)

TXGear::~TXGear() = default;

void TXGear::BeforeDestruction() {
    TXComponent::BeforeDestruction();
    active_ = false;
    if (handle_)
        ReleaseHandle();
}

void TXGear::ExecuteIntCommand(host::Object* sender, int32_t monitor, TXHitType hit,
                               const QString& hitName, int32_t command, const QString& args) {
    DoIntCommand(sender, monitor, hit, hitName, command, args);
    if (OnIntCommand)
        OnIntCommand(sender, monitor, hit, hitName, command, args);
}

TXGearList::~TXGearList() {
    FreeGears();
}

void TXGearList::FreeGears() {
    while (Count() > 0) {
        TXGear* gear = Items(Count() - 1);
        // Removing before freeing shortens the list even when it does not own its gears, so the
        // loop ends in both cases and the list never holds a freed gear.
        Remove(gear);
        if (ownsGears_)
            gear->Free();
    }
}

} // namespace XCore::XEngine
