// Hit items: the cursor of every kind, copying, and what Execute starts for trusted and
// untrusted collections, with a launcher that records instead of starting anything.
#include "core/actions/hit_item.h"
#include "core/files/path_macros.h"
#include "core/messaging/action_subscriptions.h"
#include "core/messaging/aspects.h"
#include "core/messaging/notification.h"
#include "core/messaging/observable.h"
#include "core/windows/screen_cursors.h"
#include "host/owned.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace XCore;

namespace {

// Checks what a hit item derives from its kind, what Assign copies, and how Execute decides
// between the collection, the launcher and the not-handled hook. A Recorder replaces the launcher
// for the length of a test and writes down each start as text, which the routing table compares
// with the expected call. The launcher and the path macros are set through free functions and
// outlive a test, so whatever installs one also removes it. The last part checks that action
// subscriptions live exactly as long as their keepers.
TEST(HitItem, SettingHitSetsTheCursorOfItsKind) {
    const std::pair<TXHitType, int> expected[] = {
        {xhtNone, 0},        {xhtClient, 0},       {xhtCaption, 4},   {xhtSysMenu, 5},
        {xhtSize, -8},       {xhtMenu, 0},         {xhtHScroll, 0},   {xhtVScroll, 0},
        {xhtMin, 5},         {xhtMax, 5},          {xhtLeft, -9},     {xhtRight, -9},
        {xhtTop, -7},        {xhtTopLeft, -8},     {xhtTopRight, -6}, {xhtBottom, -7},
        {xhtBottomLeft, -6}, {xhtBottomRight, -8}, {xhtBorder, 0},    {xhtObject, 5},
        {xhtClose, 5},       {xhtHelp, 5},         {xhtRoll, 5},      {xhtTray, 5},
        {xhtExe, 5},         {xhtMail, 5},         {xhtWeb, 5},       {xhtDownload, 5},
        {xhtCgiDownload, 5}, {xhtKeyDownload, 5},  {xhtCustom, 5}};
    // A kind added to TXHitType and counted in kHitTypeCount fails here until it gets a row in the
    // table.
    ASSERT_EQ(std::size(expected), size_t(kHitTypeCount));
    host::Owned<TXHitCollection> hits(host::Construct<TXHitCollection>());
    TXHitItem* item = hits->Add();
    for (const auto& [hit, cursor] : expected) {
        // A value that no row expects, so SetHit has to write the cursor itself, also for the
        // kinds whose cursor is 0.
        item->SetCursor(99);
        item->SetHit(hit);
        EXPECT_EQ(item->Cursor(), cursor) << int(hit);
    }
}

TEST(HitItem, AssignCopiesEveryField) {
    host::Owned<TXHitCollection> hits(host::Construct<TXHitCollection>());
    TXHitItem* source = hits->Add();
    source->SetName(QStringLiteral("web"));
    source->SetHit(xhtWeb);
    // Set after the kind, because SetHit overwrites the cursor. Since -21 is not the 5 that xhtWeb
    // gives, the check below fails if Assign lets the kind reset the cursor after copying it.
    source->SetCursor(-21);
    source->SetCaption(QStringLiteral("Site"));
    source->SetCommand(QStringLiteral("cmd"));
    source->SetArgs(QStringLiteral("https://example.org/"));
    source->SetHint(QStringLiteral("Open the site"));
    TXHitItem* copy = hits->Add();
    copy->Assign(source);
    EXPECT_EQ(copy->Name(), QStringLiteral("web"));
    EXPECT_EQ(copy->Hit(), xhtWeb);
    EXPECT_EQ(copy->Cursor(), -21);
    EXPECT_EQ(copy->Caption(), QStringLiteral("Site"));
    EXPECT_EQ(copy->Command(), QStringLiteral("cmd"));
    EXPECT_EQ(copy->Args(), QStringLiteral("https://example.org/"));
    EXPECT_EQ(copy->Hint(), QStringLiteral("Open the site"));
}

// Records what hit items start; answers True.
struct Recorder {
    // One text per start: "run program|arg1|arg2" or "open target". The bar between arguments
    // shows where one ends and the next begins.
    QStringList calls;
    Recorder() {
        // The launcher has two callables, the first for a program with its argument list and the
        // second for a target to open. Both capture this, so a Recorder must stay where it was
        // built while it is installed.
        SetHitLauncher({[this](const QString& program, const QStringList& args) {
                            calls << QStringLiteral("run ") + program + u'|' + args.join(u'|');
                            return true;
                        },
                        [this](const QString& target) {
                            calls << QStringLiteral("open ") + target;
                            return true;
                        }});
    }
    // Installs an empty launcher, so that no callable pointing at this object is left behind.
    ~Recorder() { SetHitLauncher({}); }
};

class CountingHits : public TXHitCollection {
public:
    explicit CountingHits(bool trusted) : TXHitCollection(nullptr, trusted) {}
    void NotHandled(TXHitItem* item) override { notHandled << item->Name(); }
    // Lets a test claim an item for the collection by its caption alone, before its kind is looked
    // at.
    bool TryExecute(TXHitItem* item) override { return item->Caption() == QLatin1String("mine"); }
    QStringList notHandled;
};

// Works on a copy, because QString::replace changes the string in place. "<home>/f;rm" becomes
// "/home/u/f;rm".
QString HomeMacro(const QString& text) {
    return QString(text).replace(QStringLiteral("<home>"), QStringLiteral("/home/u"));
}

struct RouteCase {
    const char* name;
    bool trusted;
    TXHitType hit;
    const char* command;
    const char* args;
    // The expected answer of Execute.
    bool handled;
    const char* call; // what the launcher saw; "" for nothing
};
void PrintTo(const RouteCase& c, std::ostream* os) {
    *os << c.name;
}

class HitRouting : public ::testing::TestWithParam<RouteCase> {
protected:
    // Registered for each case and removed in TearDown by the same function, so the macro does not
    // leak into other tests.
    void SetUp() override { RegisterPathMacro(TXPathMacroFunction(&HomeMacro)); }
    void TearDown() override { UnregisterPathMacro(TXPathMacroFunction(&HomeMacro)); }
};

TEST_P(HitRouting, StartsOnlyWhatTheCollectionMayStart) {
    const RouteCase& c = GetParam();
    // Declared before the collection and therefore destroyed after it, so the recorder is in place
    // for as long as the items exist.
    Recorder recorder;
    host::Owned<CountingHits> hits(host::Construct<CountingHits>(c.trusted));
    TXHitItem* item = hits->Add();
    item->SetName(QStringLiteral("item"));
    item->SetHit(c.hit);
    item->SetCommand(QString::fromUtf8(c.command));
    item->SetArgs(QString::fromUtf8(c.args));
    EXPECT_EQ(item->Execute(), c.handled);
    // With no recorded call the join gives an empty text, which matches the "" in the table.
    EXPECT_EQ(recorder.calls.join(u';'), QString::fromUtf8(c.call));
    // The not-handled hook hears of exactly the items nothing applied to.
    EXPECT_EQ(hits->notHandled.size(), !c.handled && !*c.call ? 1 : 0);
}

// With the flag set, a program runs with its arguments split at spaces: quotes keep "two words"
// together and the semicolon in "f;rm" is an ordinary character. With the flag clear, programs are
// refused, macros stay unexpanded, and a web target needs http or https and a host; surrounding
// spaces go and the scheme is lowered. Mail gets "mailto:" if it lacks it, loses the attach field
// but keeps the subject, and is refused when it holds a line break or is empty.
INSTANTIATE_TEST_SUITE_P(
    Table, HitRouting,
    ::testing::Values(
        RouteCase{"TrustedExeRunsWithArgumentList", true, xhtExe, "<home>/bin/tool",
                  "-a \"two words\" <home>/f;rm", true,
                  "run /home/u/bin/tool|-a|two words|/home/u/f;rm"},
        RouteCase{"TrustedExeWithoutCommand", true, xhtExe, "", "-a", false, ""},
        RouteCase{"UntrustedExeNeverRuns", false, xhtExe, "/bin/sh", "-c reboot", false, ""},
        RouteCase{"TrustedWebExpandsMacros", true, xhtWeb, "", "<home>/help.html", true,
                  "open /home/u/help.html"},
        RouteCase{"UntrustedHttps", false, xhtWeb, "", " https://example.org/a%20b?q=1 ", true,
                  "open https://example.org/a%20b?q=1"},
        RouteCase{"UntrustedHttp", false, xhtWeb, "", "HTTP://example.org/", true,
                  "open http://example.org/"},
        RouteCase{"UntrustedLocalFile", false, xhtWeb, "", "file:///etc/passwd", false, ""},
        RouteCase{"UntrustedPath", false, xhtWeb, "", "/usr/bin/xterm", false, ""},
        RouteCase{"UntrustedMacroNotExpanded", false, xhtWeb, "", "<home>/x.html", false, ""},
        RouteCase{"UntrustedOtherScheme", false, xhtWeb, "", "javascript:alert(1)", false, ""},
        RouteCase{"UntrustedNoHost", false, xhtWeb, "", "https:///path", false, ""},
        RouteCase{"UntrustedMailGetsPrefix", false, xhtMail, "", "help@example.org", true,
                  "open mailto:help@example.org"},
        RouteCase{"UntrustedMailDropsAttachments", false, xhtMail, "",
                  "mailto:a@example.org?subject=Hi&attach=/etc/passwd", true,
                  "open mailto:a@example.org?subject=Hi"},
        RouteCase{"UntrustedMailWithLineBreak", false, xhtMail, "", "a@example.org\nb", false, ""},
        RouteCase{"EmptyMail", false, xhtMail, "", "", false, ""},
        RouteCase{"WindowKindsAreNotActions", true, xhtCaption, "x", "y", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HitItemExecute, CollectionMayHandleFirstAndExecuteOrCallsTheHandler) {
    Recorder recorder;
    host::Owned<CountingHits> hits(host::Construct<CountingHits>(true));
    TXHitItem* item = hits->Add();
    item->SetHit(xhtWeb);
    item->SetArgs(QStringLiteral("https://example.org/"));
    // The address alone would be opened, but this caption makes TryExecute answer true, so the
    // launcher must see nothing.
    item->SetCaption(QStringLiteral("mine"));
    EXPECT_TRUE(item->Execute());
    EXPECT_TRUE(recorder.calls.isEmpty());

    // Without the caption the collection no longer claims the item, and the download kind starts
    // nothing here, which leaves it to the handler.
    item->SetCaption(QString());
    item->SetHit(xhtDownload);
    int handlerCalls = 0;
    // Only its address matters: the handler must receive the same pointer that was passed to
    // ExecuteOr.
    int data = 7;
    // The answer is false even though the handler ran; it tells whether the item itself was
    // carried out.
    EXPECT_FALSE(item->ExecuteOr(
        [&](void* d, TXHitItem* i) {
            EXPECT_EQ(d, &data);
            EXPECT_EQ(i, item);
            ++handlerCalls;
        },
        &data));
    EXPECT_EQ(handlerCalls, 1);
}

TEST(HitItemExecute, ItemOutsideACollectionIsNotTrusted) {
    Recorder recorder;
    host::Owned<TXHitCollection> hits(host::Construct<TXHitCollection>(nullptr, true));
    TXHitItem* item = hits->Add();
    item->SetHit(xhtExe);
    item->SetCommand(QStringLiteral("/bin/true"));
    // The collection was built with the flag set, yet the refusal below shows that the permission
    // is taken from the collection the item is in when it executes. Once detached, the item gets
    // an owner of its own.
    item->SetCollection(nullptr);
    host::Owned<TXHitItem> owned(item);
    EXPECT_FALSE(item->Execute());
    EXPECT_TRUE(recorder.calls.isEmpty());
}

// ---- Action subscriptions ----

struct ActionCounter {
    int count = 0;
    void On(IXNotification*) { ++count; }
};

class TestObservable : public TXObservable {
    X_OBJECT(TestObservable, TXObservable)
};
X_DEFINE_CLASS(TestObservable)

TEST(ActionSubscriptions, KeeperHoldsTheSubscription) {
    host::Owned<TestObservable> observable(host::Construct<TestObservable>());
    // Declared before the keepers and so destroyed after them, which means that no live
    // subscription points at a dead counter, even if an ASSERT returns early.
    ActionCounter any, named;
    Ref<IXObserverKeeper> anyKeeper, namedKeeper;
    ASSERT_TRUE(SubscribeActionAspect(observable.get(), TXNotifyEvent(&any, &ActionCounter::On),
                                      anyKeeper));
    ASSERT_TRUE(SubscribeNamedActionAspect(observable.get(), QStringLiteral("news"),
                                           TXNotifyEvent(&named, &ActionCounter::On), namedKeeper));
    // A named subscription filters the aspects of classes below the action aspect by name.
    observable->NotifyObservers(CreateNotification(Construct<TXActionCancelAspect>()));
    // The unnamed notification before this one reached only the general subscription. This one
    // carries the name "news" and reaches both, which gives the counts 2 and 1.
    observable->NotifyObservers(
        CreateNotification(Construct<TXActionCancelAspect>(), nullptr, QStringLiteral("news")));
    // A changed aspect is not an action aspect, so neither counter moves.
    observable->NotifyObservers(CreateNotification(Construct<TXChangedAspect>()));
    EXPECT_EQ(any.count, 2);
    EXPECT_EQ(named.count, 1);
    anyKeeper = nullptr; // releasing the keeper ends the subscription
    // A general subscription that was still alive would raise the count to 3 here.
    observable->NotifyObservers(CreateNotification(Construct<TXActionAspect>(-210)));
    EXPECT_EQ(any.count, 2);
    namedKeeper = nullptr;
    Ref<IXObserverKeeper> none;
    // Without an observable there is nothing to subscribe to; the call reports this by its result.
    EXPECT_FALSE(SubscribeActionAspect(nullptr, TXNotifyEvent(&any, &ActionCounter::On), none));
}

} // namespace
