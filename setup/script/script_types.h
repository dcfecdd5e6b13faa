#pragma once
// The enumerations of the install script, stored by identifier in the order given here,
// and the state of one installer run that items and engines share.
#include <QString>
#include <QStringList>
#include <bitset>
#include <cstdint>

namespace XInstall {

enum TXUIErrorOptions : uint8_t { eoIgnore, eoShow, eoAbort };

enum TXUISection : uint8_t {
    isNone,
    isText,
    isComponent,
    isSearch,
    isUpgrade,
    isFolder,
    isFile,
    isGroup,
    isIcon,
    isIni,
    isReg,
    isRegFile,
    isStart,
    isTemp
};

enum TXUICondition : uint8_t {
    cdAlways,
    cdDemo,
    cdReinstall,
    cdNotReinstall,
    cdOld,
    cdNotOld,
    cdCardMode,
    cdNotCardMode,
    cdAllUsers,
    cdSingleUser
};
// A set of conditions, one bit per member (16 bits as stored).
using TXUIConditions = uint16_t;
constexpr TXUIConditions ConditionBit(TXUICondition c) {
    return TXUIConditions(1u << c);
}
constexpr bool HasCondition(TXUIConditions set, TXUICondition c) {
    return set & ConditionBit(c);
}

enum TXUIFileOptions : uint8_t {
    optfNone,
    optfFailIfExists,
    optfConfirmOverwrite,
    optfIfNewer,
    optfConfirmIfOlder,
    optfRename
};
enum TXUIXIniOptions : uint8_t { optxNone, optxFailIfExists };
enum TXUIRegOptions : uint8_t { optrNone, optrFailIfExists };
enum TXUIRegValues : uint8_t {
    optrBoolean,
    optrString,
    optrFloat,
    optrInteger,
    optrDate,
    optrTime,
    optrDateTime
};
enum TXUISysParametersOptions : uint8_t { optsNone, optsUpdateIniFile, optsSendChange };
enum TXUISysProfileType : uint8_t {
    optProfileSection,
    optProfileString,
    optPrivateProfileSection,
    optPrivateProfileString
};
enum TXUIMessageOptions : uint8_t { optmSend, optmSendTimeout, optmPost };
enum TXUISearchOptions : uint8_t { optfOld, optfReinstall };
enum TXUISearchCheckOptions : uint8_t { optcVersion, optcBuild };

// The identifiers of each enumeration, in stored order.
const QStringList& ErrorOptionNames();
const QStringList& SectionNames();
const QStringList& ConditionNames();
const QStringList& FileOptionNames();
const QStringList& XIniOptionNames();
const QStringList& RegOptionNames();
const QStringList& RegValueNames();
const QStringList& SysParametersOptionNames();
const QStringList& SysProfileTypeNames();
const QStringList& MessageOptionNames();
const QStringList& SearchOptionNames();
const QStringList& SearchCheckOptionNames();

// The registry roots a script names, as their handle values.
constexpr uint32_t HKEY_CURRENT_USER_ID = 0x80000001u;
constexpr uint32_t HKEY_LOCAL_MACHINE_ID = 0x80000002u;

// The special folders of the Start menu's programs and of the desktop.
constexpr int32_t kProgramsFolderID = 2;
constexpr int32_t kDesktopFolderID = 0;

// Members 0..255: chosen applications (AppIdx) and components (Idx).
using TXComponentSet = std::bitset<256>;

// The state of one installer run (one instance per process).
struct TXInstallRunState {
    bool IsAdmin = false;
    QString PayloadFile;
    int64_t PayloadOffset = 0;
    int32_t LanguageID = 9;
    QString InstallFolder, GroupFolder, OldFolder, UIFolder;
    bool CreateDesktopShortcut = false;
    TXComponentSet SelectedComponents = TXComponentSet().set(0);
    // Of the conditions a run uses cdDemo, cdReinstall, cdOld, cdCardMode and cdAllUsers.
    TXUIConditions RunFlags = 0;

    // Back to the state of a fresh process.
    void Reset() { *this = TXInstallRunState(); }
};

TXInstallRunState& InstallRunState();

} // namespace XInstall
