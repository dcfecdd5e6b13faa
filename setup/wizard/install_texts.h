#pragma once
// The text keys of the installation wizard and its start dialogs that are not captions of a
// page (those are in the page table, install_page_flow.cpp).
namespace XInstall::InstallTexts {

inline constexpr const char* Back = "yckptltlewni"; // "< " before it
inline constexpr const char* Next = "ycjgrwspbwgp"; // " >" after it
inline constexpr const char* Cancel = "ycmrxtrdrmcs";
inline constexpr const char* Setup = "ycvmadwdsali";         // the form's caption, ": " Title
inline constexpr const char* DialogCaption = "ycvrmbaaxnns"; // the shown window's caption
inline constexpr const char* AcceptLicense = "ytvsrwrzjvus";
inline constexpr const char* MenuFolderIntro = "ytymvsncnvbj";
inline constexpr const char* MenuFolderHint = "ytfmsuyngmbd";
inline constexpr const char* MenuFolder = "ycmdzwcfwuyn";
inline constexpr const char* ExistingFolders = "ycebazcjhrsa";
inline constexpr const char* DesktopShortcut = "ytvgsqbseuch";
inline constexpr const char* ReadyToInstall = "ytgzmmxzjmzm";
inline constexpr const char* ClickInstall = "ytreltpbyckj";
inline constexpr const char* Settings = "ycuacagalzel"; // ":" after it
inline constexpr const char* UpgradeIntro = "ytneoxtsojyg";
inline constexpr const char* InstalledIn = "ytymcbjaisru"; // ":" after it
inline constexpr const char* LaunchNow = "ytjhhuhxdchd";
inline constexpr const char* Welcome = "yteucyzjsijj";           // with Title
inline constexpr const char* Finished = "ytcftnpbvyhn";          // with Title
inline constexpr const char* FolderLabel = "ytnciyooleyb";       // with Title
inline constexpr const char* UpdateFolderLabel = "ytavhoxvzywb"; // with UpdateTitle
inline constexpr const char* OlderVersionFound = "ymjckpxqzxng"; // with Title
inline constexpr const char* NotInstalledHere = "ymwmtjuskfah";  // with Title twice
inline constexpr const char* VersionCaption = "ycuczlxbovcc";
inline constexpr const char* LeaveSetup = "ymaruhfmnzdg";
inline constexpr const char* LeaveSetupCaption = "ycxisfsdxkna";
inline constexpr const char* LogWithoutEntry = "ymjzrcfwkbeo";  // with the log's path
inline constexpr const char* ChooseMemberZero = "ymqahsfdtuen"; // with its Title twice
inline constexpr const char* ErrorCaption = "yckqpmvtpmwq";
// The language and start dialogs.
inline constexpr const char* WhichLanguage = "ytsimoymxevm";
inline constexpr const char* Language = "ytvmqhpefexq";
inline constexpr const char* InstallOrTry = "ymeakgdcelpi";
inline constexpr const char* DemoLeavesNothing = "ymzngzincjga";
inline constexpr const char* Install = "ycroxbeupujq";
inline constexpr const char* RunDemo = "ycaiozgndeam";

} // namespace XInstall::InstallTexts
