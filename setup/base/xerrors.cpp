#include "setup/base/xerrors.h"

namespace XInstall {

TXError& XError() {
    // Made on first use and never destroyed, so routines running during shut-down still find it.
    static TXError* record = new TXError;
    return *record;
}

} // namespace XInstall
