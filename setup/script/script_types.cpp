/*
 * Supplies the identifier lists that tie enumeration values to their stored names, and the run
 * state shared across the process. A name's position in its list is the value of the enumerator,
 * so each list must keep the order of its enumeration in the header. The property descriptions of
 * the items pass these lists to AddEnumField. Each list is built on first use and returned by
 * reference, so it is ready whenever a caller asks.
 */
#include "setup/script/script_types.h"

namespace XInstall {

const QStringList& ErrorOptionNames() {
    static const QStringList names{"eoIgnore", "eoShow", "eoAbort"};
    return names;
}

const QStringList& SectionNames() {
    // For example, isSearch has the value 3 and "isSearch" stands at index 3. A name inserted in
    // only one of the two places would shift those after it.
    static const QStringList names{"isNone",   "isText",    "isComponent", "isSearch", "isUpgrade",
                                   "isFolder", "isFile",    "isGroup",     "isIcon",   "isIni",
                                   "isReg",    "isRegFile", "isStart",     "isTemp"};
    return names;
}

const QStringList& ConditionNames() {
    // The position is also the bit number in TXUIConditions: cdOld is 4, so its bit is 16. Ten
    // names fit the 16 bits, which leaves room for six more.
    static const QStringList names{"cdAlways",   "cdDemo",      "cdReinstall", "cdNotReinstall",
                                   "cdOld",      "cdNotOld",    "cdCardMode",  "cdNotCardMode",
                                   "cdAllUsers", "cdSingleUser"};
    return names;
}

const QStringList& FileOptionNames() {
    static const QStringList names{"optfNone",    "optfFailIfExists",   "optfConfirmOverwrite",
                                   "optfIfNewer", "optfConfirmIfOlder", "optfRename"};
    return names;
}

const QStringList& XIniOptionNames() {
    static const QStringList names{"optxNone", "optxFailIfExists"};
    return names;
}

const QStringList& RegOptionNames() {
    static const QStringList names{"optrNone", "optrFailIfExists"};
    return names;
}

const QStringList& RegValueNames() {
    // These share the optr prefix with RegOptionNames but count on their own: optrString is 1
    // here, as optrFailIfExists is there.
    static const QStringList names{"optrBoolean", "optrString", "optrFloat",   "optrInteger",
                                   "optrDate",    "optrTime",   "optrDateTime"};
    return names;
}

const QStringList& SysParametersOptionNames() {
    static const QStringList names{"optsNone", "optsUpdateIniFile", "optsSendChange"};
    return names;
}

const QStringList& SysProfileTypeNames() {
    static const QStringList names{"optProfileSection", "optProfileString",
                                   "optPrivateProfileSection", "optPrivateProfileString"};
    return names;
}

const QStringList& MessageOptionNames() {
    static const QStringList names{"optmSend", "optmSendTimeout", "optmPost"};
    return names;
}

const QStringList& SearchOptionNames() {
    static const QStringList names{"optfOld", "optfReinstall"};
    return names;
}

const QStringList& SearchCheckOptionNames() {
    static const QStringList names{"optcVersion", "optcBuild"};
    return names;
}

TXInstallRunState& InstallRunState() {
    // Callers get the same object, so a change made by one is seen by the others. Reset assigns
    // over it in place, and references already held stay valid.
    static TXInstallRunState state;
    return state;
}

} // namespace XInstall
