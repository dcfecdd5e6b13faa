// The folder rule: no other user can change the folders an installation works in. As a
// table over the folders' facts, then on real folders of a test home as the installation
// check gathers them (as the user running the tests, and as another user where only the
// administrator can make the folders); the access list the rule reads from a folder's
// attribute, and which group is the user's alone, from the local account file.
#include "setup/actions/install_folder_check.h"
#include "setup/base/access_list.h"
#include "setup/base/account_file.h"
#include "setup/base/folder_trust.h"
#include "tests/setup/setup_home.h"
#include "tests/support/child_process.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdio>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace XInstall;

namespace {

QString S(const char* s) {
    return QString::fromUtf8(s);
}

// Bytes of a literal that may hold NUL.
template <size_t N> QByteArray Bytes(const char (&text)[N]) {
    // QByteArray(text) alone would stop at the first NUL. N counts the literal's closing NUL too,
    // so N - 1 is the text: Bytes("\0:/:x\n") holds 6 bytes.
    return QByteArray(text, qsizetype(N - 1));
}

// kUser and kPrivate are the same number in different roles, a user id and a group id; the same
// goes for kOther, which also serves as a group id where a folder is given away.
constexpr uint32_t kUser = 1000, kOther = 1001, kPrivate = 1000, kShared = 100;
constexpr uint32_t kNone = 0xFFFFFFFF; // the id of the entries that name no one

// Builds the attribute's binary form: a version of 4 bytes, then 8 bytes for each entry, all
// little-endian. Five entries make 4 + 5 * 8 = 44 bytes. No entries leave the header alone, which
// is still a list.
QByteArray AccessList(std::initializer_list<TXAccessEntry> entries, uint32_t version = 2) {
    QByteArray blob(4 + 8 * qsizetype(entries.size()), '\0');
    auto* bytes = reinterpret_cast<uchar*>(blob.data());
    qToLittleEndian(version, bytes);
    for (const TXAccessEntry& e : entries) {
        // From here bytes points at the entry's id, its last 4 bytes. For the first entry that is
        // offset 8, so the tag goes to offset 4 and the permissions to offset 6; the second entry
        // has them at 16, 12 and 14.
        bytes += 8;
        qToLittleEndian(e.Tag, bytes - 4);
        qToLittleEndian(e.Permissions, bytes - 2);
        qToLittleEndian(e.Id, bytes);
    }
    return blob;
}
// The entries every list has and Named, a user or a group, in the order the system keeps.
QByteArray ListNaming(TXAccessEntry named, uint16_t mask = 7) {
    // A named user belongs between the owner and the owning group, a named group after the owning
    // group. The kernel refuses to set a list that is out of order, so the row that writes one to
    // a real folder depends on this. The mask caps what Named gets: 7 under a mask of 5 leaves 5,
    // without the write bit 2.
    if (named.Tag == aclUser)
        return AccessList({{aclUserObj, 7, kNone},
                           named,
                           {aclGroupObj, 5, kNone},
                           {aclMask, mask, kNone},
                           {aclOther, 5, kNone}});
    return AccessList({{aclUserObj, 7, kNone},
                       {aclGroupObj, 5, kNone},
                       named,
                       {aclMask, mask, kNone},
                       {aclOther, 5, kNone}});
}

// The empty QByteArray means a folder without an access list. That differs from a reset
// AccessList, which means the list could not be read and is refused.
TXFolderFacts Own(const char* path, uint32_t mode = 0755) {
    return {S(path), true, kUser, kPrivate, mode, QByteArray()};
}
// Owner and group are both 0, so the rows can tell root's folders from the user's by these ids
// alone.
TXFolderFacts Root(const char* path, uint32_t mode = 0755) {
    return {S(path), true, 0, 0, mode, QByteArray()};
}
// Facts is a copy, so a change for one row never reaches another row or kHome.
TXFolderFacts With(TXFolderFacts facts, const std::function<void(TXFolderFacts&)>& change) {
    change(facts);
    return facts;
}
// Gives only the path and the absence; owner, group and mode have nothing to describe, and the
// rows expect such a folder to raise no refusal.
TXFolderFacts NotYetMade(const char* path) {
    return {S(path), false};
}

// Chain runs from the topmost folder down to the installation's own. The order matters twice: the
// first offender from the top is the one named, and a sticky folder is judged by the folder right
// after it.
struct RuleCase {
    const char* Name;
    std::vector<TXFolderFacts> Chain;
    TXTrustRefusal Refusal;
    const char* Refused; // the folder named, when refused
    // The default is a user with a private group. A row that gives std::nullopt as the group has a
    // user with none, and then group 1000 counts as shared.
    TXUserFacts User = {kUser, kPrivate};
};

void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.Name;
}

class FolderRule : public testing::TestWithParam<RuleCase> {};

TEST_P(FolderRule, RefusesTheFirstFolderAnotherUserCanChange) {
    const TXTrustVerdict verdict = JudgeFolders(GetParam().Chain, GetParam().User);
    EXPECT_EQ(verdict.Refusal, GetParam().Refusal);
    // Compared in the accepted rows too, where Refused is "" and the verdict must name no folder.
    EXPECT_EQ(verdict.Folder, S(GetParam().Refused));
}

// Mode 0755 and the user's own, so in the rows that start with it the refusal has to come from a
// folder further down.
const auto kHome = Own("/home/u/");

// Mode 0777 is refused for everyone's write bit, 0775 for the group's unless the group is 0 or the
// user's private one. The sticky bit in 01777 excuses both when the next folder is the user's,
// root's or not made yet, since others then cannot rename or remove it. It excuses nothing when
// the sticky folder is the last of the chain, and an owner other than the user or root is refused
// with it as well.
INSTANTIATE_TEST_SUITE_P(
    Table, FolderRule,
    testing::Values(
        RuleCase{"the_users_own_folders_below_roots",
                 {Root("/"), Root("/opt/"), Own("/opt/App/")},
                 TXTrustRefusal::None,
                 ""},
        RuleCase{"folders_not_made_yet_below_the_users_own",
                 {kHome, NotYetMade("/home/u/Programs/"), NotYetMade("/home/u/Programs/App/")},
                 TXTrustRefusal::None,
                 ""},
        RuleCase{"writable_by_everyone",
                 {kHome, Own("/home/u/Programs/", 0777), Own("/home/u/Programs/App/")},
                 TXTrustRefusal::WritableByOthers,
                 "/home/u/Programs/"},
        RuleCase{"writable_by_a_shared_group",
                 {kHome, With(Own("/home/u/Programs/", 0775), [](auto& f) { f.Group = kShared; })},
                 TXTrustRefusal::WritableByGroup,
                 "/home/u/Programs/"},
        RuleCase{"writable_by_the_users_private_group",
                 {kHome, Own("/home/u/Programs/", 0775), Own("/home/u/Programs/App/", 0775)},
                 TXTrustRefusal::None,
                 ""},
        RuleCase{"writable_by_the_group_of_a_user_without_a_private_group",
                 {kHome, Own("/home/u/Programs/", 0775)},
                 TXTrustRefusal::WritableByGroup,
                 "/home/u/Programs/",
                 {kUser, std::nullopt}},
        RuleCase{"owned_by_another_user",
                 {kHome, With(Own("/home/u/Programs/"), [](auto& f) { f.Owner = kOther; })},
                 TXTrustRefusal::OtherOwner,
                 "/home/u/Programs/"},
        RuleCase{"the_home_itself_writable_by_everyone",
                 {Own("/home/u/", 0777), Own("/home/u/App/")},
                 TXTrustRefusal::WritableByOthers,
                 "/home/u/"},
        RuleCase{"the_first_refused_from_the_top",
                 {Root("/"), Root("/srv/", 0777), Own("/srv/x/", 0777)},
                 TXTrustRefusal::WritableByOthers,
                 "/srv/"},
        RuleCase{"an_access_list_letting_another_user_write",
                 {kHome, With(Own("/home/u/App/"),
                              [](auto& f) {
                                  // The mode is 0755 and shows no write for others, so only the
                                  // list gives it away: 7 under the mask 7 keeps the write bit for
                                  // kOther.
                                  f.AccessList = ListNaming({aclUser, 7, kOther});
                              })},
                 TXTrustRefusal::AccessList,
                 "/home/u/App/"},
        RuleCase{"an_access_list_letting_a_shared_group_write",
                 {kHome, With(Own("/home/u/App/"),
                              [](auto& f) {
                                  // Permission 2 is write without read or search, and under the
                                  // mask 7 it stays 2. Write alone is enough for a refusal.
                                  f.AccessList = ListNaming({aclGroup, 2, kShared});
                              })},
                 TXTrustRefusal::AccessList,
                 "/home/u/App/"},
        RuleCase{"an_access_list_whose_mask_takes_the_write_away",
                 {kHome, With(Own("/home/u/App/"),
                              [](auto& f) {
                                  // The same entry as in the row above for another user, but 7 & 5
                                  // = 5 leaves kOther read and search only.
                                  f.AccessList = ListNaming({aclUser, 7, kOther}, 5);
                              })},
                 TXTrustRefusal::None,
                 ""},
        RuleCase{"an_access_list_naming_the_user_and_his_private_group",
                 {kHome, With(Own("/home/u/App/"),
                              [](auto& f) {
                                  // Both named entries keep their write under the mask 7. They are
                                  // accepted for whom they name: kUser is the user himself and
                                  // kPrivate the private group of the row's default User.
                                  f.AccessList = AccessList({{aclUserObj, 7, kNone},
                                                             {aclUser, 7, kUser},
                                                             {aclGroupObj, 5, kNone},
                                                             {aclGroup, 7, kPrivate},
                                                             {aclMask, 7, kNone},
                                                             {aclOther, 5, kNone}});
                              })},
                 TXTrustRefusal::None,
                 ""},
        // With a list, the mode's group bits show the mask; the owning group's entry says
        // what the group may.
        RuleCase{"an_access_list_keeping_a_shared_group_from_writing",
                 {kHome, With(Own("/home/u/App/", 0775),
                              [](auto& f) {
                                  // With the mode 0775 this would be refused as a shared group's
                                  // write if the mode's group bits were taken at their word.
                                  f.Group = kShared;
                                  // ListNaming gives the owning group 5, so kShared cannot write;
                                  // the 7 in the mode comes from the mask. The named user is the
                                  // user himself.
                                  f.AccessList = ListNaming({aclUser, 7, kUser});
                              })},
                 TXTrustRefusal::None,
                 ""},
        RuleCase{"an_access_list_letting_a_shared_group_write_as_the_owning_group",
                 {kHome, With(Own("/home/u/App/", 0755),
                              [](auto& f) {
                                  // The reverse of the row above: the mode 0755 looks harmless
                                  // while the list lets the owning group write.
                                  f.Group = kShared;
                                  // The owning group's 7 under the mask 7 keeps the write bit. The
                                  // refusal is WritableByGroup, not AccessList, because the entry
                                  // is the folder's own group and not one named in addition.
                                  f.AccessList = AccessList({{aclUserObj, 7, kNone},
                                                             {aclGroupObj, 7, kNone},
                                                             {aclMask, 7, kNone},
                                                             {aclOther, 5, kNone}});
                              })},
                 TXTrustRefusal::WritableByGroup,
                 "/home/u/App/"},
        RuleCase{"an_access_list_that_could_not_be_read",
                 {kHome, With(Own("/home/u/App/"), [](auto& f) { f.AccessList.reset(); })},
                 TXTrustRefusal::AccessList,
                 "/home/u/App/"},
        RuleCase{"an_access_list_of_another_version",
                 {kHome, With(Own("/home/u/App/"),
                              [](auto& f) {
                                  // The single entry is the owner's and would harm nothing, so the
                                  // refusal comes from version 1 alone: a list that cannot be
                                  // understood counts as one that could not be read.
                                  f.AccessList = AccessList({{aclUserObj, 7, kNone}}, 1);
                              })},
                 TXTrustRefusal::AccessList,
                 "/home/u/App/"},
        RuleCase{"a_sticky_folder_with_the_users_own_folder_below",
                 {Root("/"), Root("/tmp/", 01777), Own("/tmp/x/"), Own("/tmp/x/App/")},
                 TXTrustRefusal::None,
                 ""},
        RuleCase{"a_sticky_folder_with_a_folder_not_made_yet_below",
                 {Root("/"), Root("/tmp/", 01777), NotYetMade("/tmp/x/"), NotYetMade("/tmp/x/A/")},
                 TXTrustRefusal::None,
                 ""},
        RuleCase{"a_sticky_shared_group_folder_with_the_users_own_folder_below",
                 {kHome, With(Own("/home/u/Shared/", 01775), [](auto& f) { f.Group = kShared; }),
                  Own("/home/u/Shared/App/")},
                 TXTrustRefusal::None,
                 ""},
        RuleCase{"a_sticky_folder_with_another_users_folder_below",
                 {Root("/"), Root("/tmp/", 01777),
                  With(Own("/tmp/x/"), [](auto& f) { f.Owner = kOther; })},
                 TXTrustRefusal::WritableByOthers,
                 "/tmp/"},
        // Root may change anything anyway; others may not rename or remove his folder.
        RuleCase{"a_sticky_folder_with_roots_folder_below",
                 {Root("/"), Root("/tmp/", 01777), Root("/tmp/x/"), NotYetMade("/tmp/x/App/")},
                 TXTrustRefusal::None,
                 ""},
        RuleCase{"a_sticky_folder_with_roots_folder_holding_the_users_own",
                 {Root("/"), Root("/tmp/", 01777), Root("/tmp/x/"), Own("/tmp/x/u/"),
                  Own("/tmp/x/u/App/")},
                 TXTrustRefusal::None,
                 ""},
        RuleCase{"group_0_writing_in_a_root_folder",
                 {Root("/"), Root("/srv/", 0775), Own("/srv/App/")},
                 TXTrustRefusal::None,
                 ""},
        RuleCase{"group_0_writing_in_the_users_own_folder",
                 {kHome, With(Own("/home/u/App/", 0775), [](auto& f) { f.Group = 0; })},
                 TXTrustRefusal::None,
                 ""},
        RuleCase{"an_access_list_letting_root_and_group_0_write",
                 {kHome, With(Own("/home/u/App/"),
                              [](auto& f) {
                                  // Both named ids are 0 and keep their write under the mask 7.
                                  // Root can change the folder without any entry, and group 0 is
                                  // trusted as it is in the rows on modes.
                                  f.AccessList = AccessList({{aclUserObj, 7, kNone},
                                                             {aclUser, 7, 0},
                                                             {aclGroupObj, 5, kNone},
                                                             {aclGroup, 7, 0},
                                                             {aclMask, 7, kNone},
                                                             {aclOther, 5, kNone}});
                              })},
                 TXTrustRefusal::None,
                 ""},
        RuleCase{"a_sticky_folder_as_the_installations_own",
                 {Root("/"), Root("/tmp/", 01777)},
                 TXTrustRefusal::WritableByOthers,
                 "/tmp/"},
        RuleCase{"a_sticky_folder_of_another_user",
                 {Root("/"), With(Root("/srv/", 01777), [](auto& f) { f.Owner = kOther; }),
                  Own("/srv/x/")},
                 TXTrustRefusal::OtherOwner,
                 "/srv/"}),
    [](const auto& info) { return std::string(info.param.Name); });

// 0 and -1 are different answers: a bare header is a valid list without entries, while -1 stands
// for bytes that are refused as a whole.
struct AccessListCase {
    const char* Name;
    QByteArray Blob;
    int Entries; // -1: not an access list
};

void PrintTo(const AccessListCase& c, std::ostream* os) {
    *os << c.Name;
}

class AccessLists : public testing::TestWithParam<AccessListCase> {};

TEST_P(AccessLists, AreReadWholeOrNotAtAll) {
    // A list that is broken anywhere gives no value at all, not the entries before the break;
    // otherwise an entry that lets someone write could be lost unseen.
    const auto entries = ParseAccessList(GetParam().Blob);
    EXPECT_EQ(entries ? int(entries->size()) : -1, GetParam().Entries);
}

// The full list has 44 bytes; cut by 3 it has 41, and the 37 after the header are no multiple of
// 8. Two bytes are too short for the header. In the last two rows the length is right, so the
// version 3 and the tag 0x40 are what is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, AccessLists,
    testing::Values(AccessListCase{"five_entries", ListNaming({aclUser, 7, kOther}), 5},
                    AccessListCase{"the_header_alone", AccessList({}), 0},
                    AccessListCase{"cut_in_an_entry", ListNaming({aclUser, 7, kOther}).chopped(3),
                                   -1},
                    AccessListCase{"cut_in_the_header", QByteArray("\x02\x00", 2), -1},
                    AccessListCase{"another_version", AccessList({{aclOther, 5, kNone}}, 3), -1},
                    AccessListCase{"an_unknown_tag", AccessList({{0x40, 7, kOther}}), -1}),
    [](const auto& info) { return std::string(info.param.Name); });

// Which group is the user's alone: his primary group, named after him, that no other
// account has as primary group and no other user is a member of.
struct PrivateGroupCase {
    // Also becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique in its table.
    const char* Name;
    TXGroupFacts Group;
    // The accounts to search for another one with the group as primary group. The user's own line
    // is among them and must not count against him.
    std::vector<TXAccount> Accounts;
    bool Private;
};

void PrintTo(const PrivateGroupCase& c, std::ostream* os) {
    *os << c.Name;
}

class PrivateGroups : public testing::TestWithParam<PrivateGroupCase> {};

TEST_P(PrivateGroups, AreTheUsersAloneWhenNoOtherAccountHasThem) {
    // The user is the same in every row: u with uid 1000 and primary group 1000. The rows change
    // only the group and the other accounts.
    const TXAccount user{"u", kUser, kPrivate};
    EXPECT_EQ(IsPrivateGroup(user, GetParam().Group, GetParam().Accounts), GetParam().Private);
}

// The member list is empty though u belongs to the group: primary membership stands in the account
// file and not in the group's list. That is why IsPrivateGroup needs the accounts as well.
const TXGroupFacts kUsersGroup{kPrivate, "u", {}};
// v has the group 1001, so among these accounts only u has 1000 as primary group.
const std::vector<TXAccount> kAccounts{{"root", 0, 0}, {"u", kUser, kPrivate}, {"v", kOther, 1001}};

// Each refused row breaks one condition and keeps the others. Accounts are told apart by name, not
// by uid: u2 shares the uid 1000 with u and still makes the group not private. In the last row the
// name fits but the id is 100 and not the user's 1000.
INSTANTIATE_TEST_SUITE_P(
    Table, PrivateGroups,
    testing::Values(
        PrivateGroupCase{"named_after_the_user_and_his_alone", kUsersGroup, kAccounts, true},
        PrivateGroupCase{"the_user_listed_as_its_member", {kPrivate, "u", {"u"}}, kAccounts, true},
        PrivateGroupCase{"named_otherwise", {kPrivate, "users", {}}, kAccounts, false},
        PrivateGroupCase{
            "another_user_listed_as_its_member", {kPrivate, "u", {"u", "v"}}, kAccounts, false},
        PrivateGroupCase{"another_account_with_it_as_primary_group",
                         kUsersGroup,
                         {{"u", kUser, kPrivate}, {"w", 1002, kPrivate}},
                         false},
        PrivateGroupCase{"another_account_of_the_same_uid_with_it_as_primary_group",
                         kUsersGroup,
                         {{"u", kUser, kPrivate}, {"u2", kUser, kPrivate}},
                         false},
        PrivateGroupCase{"not_the_users_primary_group", {kShared, "u", {}}, kAccounts, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// The local account file's lines as the rule reads them, on bytes, as the C library's reader
// reads them: a line up to its first NUL, with a name and numeric ids.
struct AccountFileCase {
    const char* Name;
    // Raw bytes, not a QString, so a row can hold a NUL inside a line.
    QByteArray Text;
    std::vector<TXAccount> Accounts;
};

void PrintTo(const AccountFileCase& c, std::ostream* os) {
    *os << c.Name;
}

class AccountFiles : public testing::TestWithParam<AccountFileCase> {};

TEST_P(AccountFiles, GiveTheAccountsTheSystemsReaderGives) {
    // Compares number, order and content, so a line that is not an account must leave nothing
    // behind, not even an empty entry.
    EXPECT_EQ(ParseAccountFile(GetParam().Text), GetParam().Accounts);
}

// Blanks may stand before a number but not after it: " 1001" is read, "1000 " is not. 4294967295
// is the largest id of 32 bits, and one more is refused. -1 is refused while -0 gives 0. Empty ids
// are read as 0 only where the name starts with a plus. The line g ends at its NUL, so its group
// is 10, not 1000; its literal is split there because \000 would be one octal escape.
INSTANTIATE_TEST_SUITE_P(
    Table, AccountFiles,
    testing::Values(
        AccountFileCase{"lines_as_the_system_writes_them",
                        "root:x:0:0:root:/root:/bin/bash\n"
                        "u:x:1000:1000:U,,,:/home/u:/bin/bash\n",
                        {{"root", 0, 0}, {"u", 1000, 1000}}},
        AccountFileCase{"blanks_and_a_plus_before_the_ids_and_no_last_line_break",
                        "  v:x: 1001:+100:::\nw:x:1002:1000",
                        {{"v", 1001, 100}, {"w", 1002, 1000}}},
        AccountFileCase{"the_largest_ids",
                        "a:x:4294967295:4294967294::/:/bin/sh\n",
                        {{"a", 4294967295u, 4294967294u}}},
        AccountFileCase{"lines_of_other_forms",
                        "# w:x:1002:1000::/:/bin/sh\n"
                        "\n"
                        "a:x:1004\n"
                        "b:x::1000::/:/bin/sh\n"
                        "c:x:1005:10x0::/:/bin/sh\n"
                        "d:x:1006:-1::/:/bin/sh\n"
                        "e:x:4294967296:1000::/:/bin/sh\n"
                        "f:x:1006:1000 ::/:/bin/sh\n"
                        "+f:x:1\n",
                        {}},
        // What the system's reader gives as accounts too.
        AccountFileCase{
            "an_empty_name_white_space_minus_zero_and_compat_entries",
            ":x:1003:1000::/:/bin/sh\n"
            "\v\fh:x:\r1004:\v1000::/:/bin/sh\n"
            "i:x:1005:-0::/:/bin/sh\n"
            "+::::::\n"
            "+j:x::1000::/:/bin/sh\n",
            {{"", 1003, 1000}, {"h", 1004, 1000}, {"i", 1005, 0}, {"+", 0, 0}, {"+j", 0, 1000}}},
        AccountFileCase{"a_line_read_up_to_its_nul",
                        Bytes("g:x:1007:10\0"
                              "00::/:/bin/sh\n"
                              "\0h:x:1008:1000::/:/bin/sh\n"),
                        {{"g", 1007, 10}}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The rule over real folders of a test home, as the installation check gathers their facts.
struct GatheredCase {
    // As in the other tables, this names the test; what the row does to the disk is in Make.
    const char* Name;
    // Makes the folders below the home; False when the system here cannot (the row is
    // skipped).
    std::function<bool(const QString& home)> Make;
    TXFolderVerdict Verdict;
    const char* Refused; // from the home ("" for the home), when refused
};

void PrintTo(const GatheredCase& c, std::ostream* os) {
    *os << c.Name;
}

// mkpath leaves the mode to the umask, so chmod sets it exactly afterwards, the sticky bit
// included. mkpath also succeeds on a folder that exists, which lets a row change the home itself.
bool MakeWithMode(const QString& folder, mode_t mode) {
    return QDir().mkpath(folder) && ::chmod(QFile::encodeName(folder).constData(), mode) == 0;
}

// TemporaryHome already brings testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second testing::Test base.
class GatheredFolders : public XInstallTests::TemporaryHome,
                        public testing::WithParamInterface<GatheredCase> {};

TEST_P(GatheredFolders, AreJudgedByTheRule) {
    // Make runs before the check and works on the home of this test alone. A False from it skips
    // the row, so a system without access lists or without the needed rights does not fail the
    // suite.
    if (!GetParam().Make(home.path()))
        GTEST_SKIP() << "not possible for this user or file system";
    // Only one row makes Programs/App; in the others the check has to judge the way to a folder
    // that is not there yet.
    const TXFolderCheck check = CheckInstallFolder(Path(S("Programs/App/")));
    EXPECT_EQ(check.Verdict, GetParam().Verdict);
    if (GetParam().Verdict != TXFolderVerdict::Usable) {
        // The check names folders with a slash at the end. For the home Refused is "", which makes
        // the expected path the home's path and one slash.
        EXPECT_EQ(check.Path, home.path() + u'/' + S(GetParam().Refused));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, GatheredFolders,
    testing::Values(
        GatheredCase{"writable_by_everyone",
                     [](const QString& h) { return MakeWithMode(h + S("/Programs"), 0777); },
                     TXFolderVerdict::WritableByOthers, "Programs/"},
        GatheredCase{"the_home_writable_by_everyone",
                     [](const QString& h) { return MakeWithMode(h, 0777); },
                     TXFolderVerdict::WritableByOthers, ""},
        GatheredCase{"sticky_with_the_users_own_folder_below",
                     [](const QString& h) {
                         // Programs is made first, so mkpath finds it there with its mode when it
                         // adds App. App then belongs to the user running the tests, which is what
                         // the sticky bit needs.
                         return MakeWithMode(h + S("/Programs"), 01777) &&
                                MakeWithMode(h + S("/Programs/App"), 0755);
                     },
                     TXFolderVerdict::Usable, ""},
        GatheredCase{"sticky_with_the_folder_not_made_yet",
                     [](const QString& h) { return MakeWithMode(h + S("/Programs"), 01777); },
                     TXFolderVerdict::Usable, ""},
        GatheredCase{"an_access_list_letting_another_user_write",
                     [](const QString& h) {
                         // The entry holds the bare number 1001, so no account with that uid has
                         // to exist here.
                         const QByteArray list = ListNaming({aclUser, 7, kOther});
                         // setxattr fails on a file system without access lists; the row then
                         // answers False and is skipped.
                         return QDir().mkpath(h + S("/Programs")) &&
                                ::setxattr(QFile::encodeName(h + S("/Programs")).constData(),
                                           "system.posix_acl_access", list.constData(),
                                           size_t(list.size()), 0) == 0;
                     },
                     TXFolderVerdict::AccessList, "Programs/"},
        // Only the administrator can give a folder to another user or group.
        GatheredCase{"owned_by_another_user",
                     [](const QString& h) {
                         // geteuid is asked first in the condition below, so a user who cannot
                         // give folders away creates nothing before the row is skipped.
                         const QByteArray path = QFile::encodeName(h + S("/Programs"));
                         return ::geteuid() == 0 && QDir().mkpath(h + S("/Programs")) &&
                                ::chown(path.constData(), kOther, kOther) == 0;
                     },
                     TXFolderVerdict::OtherOwner, "Programs/"},
        GatheredCase{"writable_by_a_shared_group",
                     [](const QString& h) {
                         // The owner stays 0, the user running this row, so the only thing left to
                         // refuse is the write of group 100 in the mode 0775.
                         const QByteArray path = QFile::encodeName(h + S("/Programs"));
                         return ::geteuid() == 0 && MakeWithMode(h + S("/Programs"), 0775) &&
                                ::chown(path.constData(), 0, kShared) == 0;
                     },
                     TXFolderVerdict::WritableByGroup, "Programs/"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The folder check as another user: this binary again, in a child that drops to the uid and
// gid given (having first, when asked, unmounted /proc in a mount namespace of its own, or
// put the account file given with "accounts=" in the local one's place), and prints the
// verdict and the path it names. Status 3: the child could not become that user.
CHILD_ROLE(folder_check_as) {
    // The arguments are uid, gid and folder in this order, then the options. Status 2 keeps a
    // wrong call apart from 3, which the tests take as a reason to skip.
    if (args.size() < 3)
        return 2;
    const bool withoutProc = args.contains(QLatin1String("without-proc"));
    // The options start after the three fixed arguments. "accounts=" has 9 characters, so mid(9)
    // is the path behind it.
    for (const QString& arg : args.mid(3))
        if (arg.startsWith(QLatin1String("accounts=")))
            SetLocalAccountFileForTests(arg.mid(9));
    // Has to come before the ids are dropped, since unshare and the mounts need the
    // administrator's rights. Making the whole tree private first keeps the unmount from spreading
    // to the parent's namespace, and MNT_DETACH takes /proc away even while it is in use.
    if (withoutProc && (::unshare(CLONE_NEWNS) != 0 ||
                        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                        ::umount2("/proc", MNT_DETACH) != 0))
        return 3;
    const uid_t uid = args[0].toUInt();
    const gid_t gid = args[1].toUInt();
    // The order is needed: once the uid is dropped the process may no longer change its groups.
    // The administrator's supplementary groups go first, or the child would keep access the other
    // user does not have. Real, effective and saved ids are all set, so nothing of the old ones
    // stays.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 ||
        ::setresuid(uid, uid, uid) != 0)
        return 3;
    // Runs with the new ids, so the folders are reached and read with that user's rights and
    // judged for him.
    const TXFolderCheck check = CheckInstallFolder(args[2]);
    // The two lines are what the parent tests read back: the verdict as a number, then the path.
    std::printf("%d\n%s\n", int(check.Verdict), check.Path.toUtf8().constData());
    // Without /proc the leak check at exit of a sanitizer build cannot read the process:
    // the child ends here.
    if (withoutProc) {
        // _exit does not flush stdio, and output to a pipe is buffered, so without this the parent
        // would get no verdict.
        std::fflush(stdout);
        ::_exit(0);
    }
    // Status 0 says only that the check ran; a refused folder ends here too, with its verdict in
    // the output.
    return 0;
}

// Folders only the administrator can make, judged for another user (nobody) whose home is
// the test home.
struct OtherUserCase {
    const char* Name;
    // Makes the folders in the home or in Outside (a folder of root's in the temporary
    // folder, which is sticky); the folder to check.
    std::function<QString(const QString& home, const QString& outside, uid_t user)> Make;
    // Compared with the number the child prints, so the parent and the child rely on the same
    // enum, which holds as both are this binary.
    TXFolderVerdict Verdict;
    // Where refused: the folder named, from Home ("" for none).
    const char* Refused;
    // Defaults to false, so only the row that wants /proc hidden names it.
    bool WithoutProc = false;
};

void PrintTo(const OtherUserCase& c, std::ostream* os) {
    *os << c.Name;
}

bool MakeOwned(const QString& folder, uid_t owner, gid_t group, mode_t mode) {
    const QByteArray path = QFile::encodeName(folder);
    // chmod comes last and sets the mode whatever the umask was. Besides root, a user can call
    // this with his own uid and gid, because an owner may chown his folder to the ids it already
    // has; the test of the private groups uses it that way.
    return QDir().mkpath(folder) && ::chown(path.constData(), owner, group) == 0 &&
           ::chmod(path.constData(), mode) == 0;
}

class OtherUsersFolders : public XInstallTests::TemporaryHome,
                          public testing::WithParamInterface<OtherUserCase> {};

TEST_P(OtherUsersFolders, AreJudgedByTheRuleForThatUser) {
    // The entry lies in storage the C library reuses, so the two ids are copied out below before
    // other calls follow.
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody)
        GTEST_SKIP() << "only the administrator makes folders of root's for another user";
    const uid_t user = nobody->pw_uid;
    const gid_t group = nobody->pw_gid;
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    // QTemporaryDir makes its folder for the owner alone, 0700. With 0755 the other user can pass
    // through it, while only root can write in it.
    ASSERT_TRUE(MakeOwned(outside.path(), 0, 0, 0755));
    // The home becomes the other user's own, so the refusals come from what Make puts below it.
    ASSERT_TRUE(MakeOwned(home.path(), user, group, 0755));
    const QString folder = GetParam().Make(home.path(), outside.path(), user);
    // An empty path would let the child check something other than the row's folder.
    ASSERT_FALSE(folder.isEmpty());

    // Must keep the order folder_check_as reads: uid, gid, folder, then the options.
    QStringList args{QString::number(user), QString::number(group), folder};
    if (GetParam().WithoutProc)
        args << QStringLiteral("without-proc");
    QProcess child;
    testing_support::StartChild(child, QStringLiteral("folder_check_as"), args);
    ASSERT_TRUE(testing_support::PumpUntilFinished(child));
    // Looked at before the status is required to be 0, so a container that forbids the change of
    // user skips the row instead of failing it.
    if (child.exitCode() == 3)
        GTEST_SKIP() << "the system here lets no child become another user or hide /proc";
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    // "0\n/x\n" splits into three parts, the last one empty; the verdict is the first and the path
    // the second.
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(TXFolderVerdict(lines[0].toInt()), GetParam().Verdict) << lines[1].toStdString();
    if (GetParam().Verdict != TXFolderVerdict::Usable) {
        // Programs/ is the folder named in the refused rows, not the deeper one that was asked
        // about.
        EXPECT_EQ(lines[1], home.path() + u'/' + S(GetParam().Refused));
    }
}

// Makes Programs in the home, root's with Mode and Group, holding the user's App: the folder
// checked is a new one in App.
std::function<QString(const QString&, const QString&, uid_t)> RootsProgramsFolder(mode_t mode,
                                                                                  gid_t group) {
    // Mode and group are captured by value because the function returned here is called long after
    // RootsProgramsFolder has ended.
    return [mode, group](const QString& h, const QString&, uid_t u) {
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which a lambda that
        // returns a path cannot do.
        EXPECT_TRUE(MakeOwned(h + S("/Programs"), 0, group, mode));
        EXPECT_TRUE(MakeOwned(h + S("/Programs/App"), u, u, 0755));
        // Tiny is left unmade. The user could make it, as App above it is his own, so the verdict
        // turns on Programs.
        return h + S("/Programs/App/Tiny/");
    };
}

// Mode 0711 lets the user pass through Programs but not open it for reading. The first two rows
// have the same folders and differ only in /proc: with it the way is Usable, without it the check
// reports Programs/ as Unreachable. The last two rows differ only in the group that may write: 0
// is accepted, 100 is not.
INSTANTIATE_TEST_SUITE_P(
    Table, OtherUsersFolders,
    testing::Values(OtherUserCase{"a_search_only_root_folder_on_the_way",
                                  RootsProgramsFolder(0711, 0), TXFolderVerdict::Usable, ""},
                    OtherUserCase{"a_search_only_root_folder_on_the_way_without_proc",
                                  RootsProgramsFolder(0711, 0), TXFolderVerdict::Unreachable,
                                  "Programs/", true},
                    OtherUserCase{"roots_folder_below_a_sticky_folder",
                                  [](const QString&, const QString& o, uid_t u) {
                                      // Outside is root's and lies in the temporary folder; x in
                                      // it is the user's, and Tiny is not made. The chain thus
                                      // goes from a sticky folder through root's to the user's
                                      // own.
                                      EXPECT_TRUE(MakeOwned(o + S("/x"), u, u, 0755));
                                      return o + S("/x/Tiny/");
                                  },
                                  TXFolderVerdict::Usable, ""},
                    OtherUserCase{"group_0_writing_in_a_root_folder", RootsProgramsFolder(0775, 0),
                                  TXFolderVerdict::Usable, ""},
                    OtherUserCase{"a_shared_group_writing_in_a_root_folder",
                                  RootsProgramsFolder(0775, kShared),
                                  TXFolderVerdict::WritableByGroup, "Programs/"}),
    [](const auto& info) { return std::string(info.param.Name); });

// An account whose primary group its account services give as its alone: named after it,
// with no other member.
bool HasOwnGroup(const passwd& account) {
    // No entry for the id counts as no group of his own. The names are compared through
    // QByteArray, since comparing the two char pointers would compare addresses.
    const group* own = ::getgrgid(account.pw_gid);
    if (!own || QByteArray(own->gr_name) != account.pw_name)
        return false;
    // The list ends with a null pointer and may be empty. The account's own name in it does no
    // harm; any other name does.
    for (char** member = own->gr_mem; member && *member; ++member)
        if (QByteArray(*member) != account.pw_name)
            return false;
    return true;
}

// The user whose group the rule is asked about: the one running the tests when he has a group
// of his own; for the administrator, whose group 0 is trusted anyway, the first account of the
// system's but root with one, in a child.
std::optional<TXAccount> UserWithOwnGroup() {
    if (::geteuid() != 0) {
        const passwd* self = ::getpwuid(::geteuid());
        if (!self || !HasOwnGroup(*self))
            return std::nullopt;
        // Copied into a TXAccount, since self points into storage that later account lookups
        // overwrite.
        return TXAccount{self->pw_name, self->pw_uid, self->pw_gid};
    }
    std::optional<TXAccount> found;
    ::setpwent();
    // Walks the accounts until one fits. HasOwnGroup asks only the group database, so account
    // stays valid until the next getpwent.
    while (const passwd* account = ::getpwent())
        if (account->pw_uid != 0 && HasOwnGroup(*account)) {
            // Copied before endpwent, after which account may no longer be used.
            found = TXAccount{account->pw_name, account->pw_uid, account->pw_gid};
            // Leaves the loop and not the function, so that endpwent still closes the database.
            break;
        }
    ::endpwent();
    // Empty when no account fits; the test then skips.
    return found;
}

// The private-group rule where it is wired: the user's facts taken with the local account
// file (the test's in its place) decide whether his group may write in a folder of his on
// the way.
struct WiredGroupCase {
    // The rows share one layout on disk and differ only in the account file, so each verdict comes
    // from that text.
    const char* Name;
    // The account file's text for the user; none: no file there.
    std::function<QByteArray(const TXAccount& user)> Accounts;
    TXFolderVerdict Verdict;
};

void PrintTo(const WiredGroupCase& c, std::ostream* os) {
    *os << c.Name;
}

class WiredPrivateGroups : public XInstallTests::TemporaryHome,
                           public testing::WithParamInterface<WiredGroupCase> {};

TEST_P(WiredPrivateGroups, LetTheUsersGroupWriteOnlyWhenItIsHisAlone) {
    // A real account is needed because its group is looked up in the system's group database; only
    // the account file is replaced.
    const std::optional<TXAccount> user = UserWithOwnGroup();
    if (!user)
        GTEST_SKIP() << "no account here has a group of its own to try";
    const QString accounts = Path(S("passwd"));
    // Null and empty differ here: a null text leaves the file unmade, while the check is still
    // pointed at its path. An empty text would make an empty file.
    if (const QByteArray text = GetParam().Accounts(*user); !text.isNull()) {
        ASSERT_TRUE(testing_support::WriteWholeFile(accounts, text));
    }
    ASSERT_TRUE(MakeOwned(home.path(), user->Uid, user->Gid, 0755));
    // Mode 0775 with the user's own group is the point in question: the folder is usable only if
    // that group is his alone. Programs/App is not made.
    ASSERT_TRUE(MakeOwned(Path(S("Programs")), user->Uid, user->Gid, 0775));
    const QString folder = Path(S("Programs/App/"));

    TXFolderCheck check;
    // The administrator cannot try this in place, as dropping the ids cannot be undone for the
    // tests that follow. Any other user already is the user in question and calls the check
    // directly.
    if (::geteuid() == 0) {
        QProcess child;
        testing_support::StartChild(child, QStringLiteral("folder_check_as"),
                                    {QString::number(user->Uid), QString::number(user->Gid), folder,
                                     S("accounts=") + accounts});
        ASSERT_TRUE(testing_support::PumpUntilFinished(child));
        if (child.exitCode() == 3)
            GTEST_SKIP() << "the system here lets no child become another user";
        ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
        const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n');
        ASSERT_GE(lines.size(), 2);
        // Rebuilt from the child's two lines so that both ways end in the same comparisons.
        check = {TXFolderVerdict(lines[0].toInt()), lines[1]};
    } else {
        // The path is state of the whole process. It is taken back right after the check, with no
        // ASSERT in between that could leave early and pass it on to later tests.
        SetLocalAccountFileForTests(accounts);
        check = CheckInstallFolder(folder);
        SetLocalAccountFileForTests(QString());
    }
    EXPECT_EQ(check.Verdict, GetParam().Verdict) << check.Path.toStdString();
    if (GetParam().Verdict != TXFolderVerdict::Usable) {
        // The home above is 0755 and cannot be the folder refused; Programs is the one the group
        // may write in.
        EXPECT_EQ(check.Path, Path(S("Programs/")));
    }
}

// The root's line and the user's own.
QByteArray RootAndUser(const TXAccount& user) {
    // Uses the name and ids of the real account. For u with 1000 and 1000 the second line is
    // u:x:1000:1000::/home/u:/bin/sh.
    return "root:x:0:0:root:/root:/bin/sh\n" + user.Name + ":x:" + QByteArray::number(user.Uid) +
           ':' + QByteArray::number(user.Gid) + "::/home/u:/bin/sh\n";
}
// Another account's line with the user's group as primary group, followed by Rest.
QByteArray OtherWithTheUsersGroup(const TXAccount& user, const QByteArray& rest) {
    // The uid plus 1 makes it a different account. Rest follows the group id directly, so the
    // caller decides how the line ends: with 1000 and "::/:/bin/sh\n" it is
    // other:x:1001:1000::/:/bin/sh.
    return "other:x:" + QByteArray::number(user.Uid + 1) + ':' + QByteArray::number(user.Gid) +
           rest;
}

// Programs has the mode 0775 in all four rows. Only a readable account file in which no one else
// has the group makes it Usable; a missing file cannot show that, so it is refused like a shared
// group.
INSTANTIATE_TEST_SUITE_P(
    Table, WiredPrivateGroups,
    testing::Values(WiredGroupCase{"the_group_his_alone", RootAndUser, TXFolderVerdict::Usable},
                    WiredGroupCase{"another_account_with_it_as_primary_group",
                                   [](const TXAccount& u) {
                                       // The user's own line stays in the file, so the verdict
                                       // changes only through the line added after it.
                                       return RootAndUser(u) +
                                              OtherWithTheUsersGroup(u, "::/:/bin/sh\n");
                                   },
                                   TXFolderVerdict::WritableByGroup},
                    WiredGroupCase{"another_accounts_line_ending_at_a_nul_after_its_group",
                                   [](const TXAccount& u) {
                                       // Up to its NUL the line reads other:x:1001:1000, a name
                                       // and both ids, and so counts as an account with the user's
                                       // group. Bytes is needed because the text starts with the
                                       // NUL; as a plain C string it would be empty.
                                       return RootAndUser(u) +
                                              OtherWithTheUsersGroup(u, Bytes("\0:/:x\n"));
                                   },
                                   TXFolderVerdict::WritableByGroup},
                    WiredGroupCase{"no_account_file", [](const TXAccount&) { return QByteArray(); },
                                   TXFolderVerdict::WritableByGroup}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
