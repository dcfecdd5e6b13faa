// The language-change subscribers and the display order of language headers.
#include "appframe/language/language_header.h"
#include "host/owned.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace XLoom;

namespace {

// Records the calls of its subscribers by name.
struct Recorder {
    // Labels in the order of the calls, one entry per call, so a second call of the same
    // subscriber shows as a repeated label.
    QStringList calls;
    // Optional; an empty function is skipped. It runs inside the subscriber's call, which lets a
    // test throw, unsubscribe or free components in the middle of a pass.
    std::function<void(const QString&)> during;
};

class Subscriber : public host::Component {
    X_OBJECT(Subscriber, host::Component)
public:
    Subscriber() : host::Component(nullptr) {}
    QString Label;
    Recorder* Log = nullptr;
    void TextsChanged() {
        // The label goes in before the hook runs, so a subscriber whose hook throws or
        // unsubscribes it is still recorded.
        Log->calls.append(Label);
        if (Log->during)
            Log->during(Label);
    }
    // Builds a new procedure value on each call. Subscribing and unsubscribing use separate
    // values, so they can only be matched by the object and method inside them.
    XCore::TXAnyProcedure Routine() {
        return XCore::TXAnyProcedure(this, &Subscriber::TextsChanged);
    }
};
X_DEFINE_CLASS(Subscriber)

class LanguageChange : public ::testing::Test {
protected:
    // The fixture owns the subscriber; the returned pointer is good until its entry leaves owned.
    Subscriber* add(const char* label) {
        Subscriber* s = host::Construct<Subscriber>();
        s->Label = QLatin1String(label);
        s->Log = &log;
        owned.emplace_back(s);
        return s;
    }
    // Subscribers go before the unlock, so none of the test's own is left to be called by it.
    void TearDown() override {
        for (auto& s : owned)
            UnsubscribeLgChange(s->Routine(), s.get());
        UnlockLgChange(false);
    }
    Recorder log;
    // Declared after log and therefore destroyed before it, since each subscriber holds a pointer
    // to log.
    std::vector<host::Owned<Subscriber>> owned;
};

} // namespace

TEST_F(LanguageChange, SubscribingCallsAtOnceUnlessLockedAndKeepsNoDuplicates) {
    Subscriber* a = add("a");
    SubscribeLgChange(a->Routine(), a);
    EXPECT_EQ(log.calls, QStringList{"a"});

    LockLgChange();
    Subscriber* b = add("b");
    SubscribeLgChange(b->Routine(), b);
    // The second subscription of b must add nothing: the unlock below records b once.
    SubscribeLgChange(b->Routine(), b);
    // Under the lock this calls nobody. The unlock then makes one pass over a and b, which turns
    // {"a"} into {"a", "a", "b"}.
    NotifyLgChange();
    EXPECT_EQ(log.calls, QStringList{"a"});
    UnlockLgChange(true);
    EXPECT_EQ(log.calls, (QStringList{"a", "a", "b"}));
}

TEST_F(LanguageChange, ThrowingSubscriberEndsThePassQuietly) {
    Subscriber* a = add("a");
    Subscriber* b = add("b");
    Subscriber* c = add("c");
    // With the lock held, subscribing does not call, so the calls recorded later all come from the
    // unlock's pass.
    LockLgChange();
    for (Subscriber* s : {a, b, c})
        SubscribeLgChange(s->Routine(), s);
    log.during = [](const QString& label) {
        if (label == QLatin1String("b"))
            throw std::runtime_error("b fails");
    };
    EXPECT_NO_THROW(UnlockLgChange(true));
    // b is recorded before it throws; c stands behind it and is not reached.
    EXPECT_EQ(log.calls, (QStringList{"a", "b"}));
}

TEST_F(LanguageChange, SubscribersLeavingDuringThePassAreNotCalled) {
    struct Case {
        const char* name;
        const char* leaving; // who leaves when "a" runs
        QStringList calls;
    };
    // A subscriber leaving must not shift the rest of the pass: when a removes itself, b and c are
    // still called, and when a removes b, c follows directly.
    for (const Case& c :
         {Case{"itself", "a", {"a", "b", "c"}}, Case{"a_later_one", "b", {"a", "c"}},
          Case{"the_last", "c", {"a", "b"}}}) {
        SCOPED_TRACE(c.name);
        owned.clear();
        Subscriber* subs[] = {add("a"), add("b"), add("c")};
        LockLgChange();
        for (Subscriber* s : subs)
            SubscribeLgChange(s->Routine(), s);
        log.calls.clear();
        log.during = [&](const QString& label) {
            if (label == QLatin1String("a"))
                for (Subscriber* s : subs)
                    if (s->Label == QLatin1String(c.leaving))
                        UnsubscribeLgChange(s->Routine(), s);
        };
        UnlockLgChange(true);
        EXPECT_EQ(log.calls, c.calls);
        // The hook refers to c and subs of this round, so it must be dropped before they go out of
        // scope.
        log.during = nullptr;
        for (Subscriber* s : subs)
            UnsubscribeLgChange(s->Routine(), s);
    }
}

TEST_F(LanguageChange, DestroyedComponentIsDropped) {
    // Counted relative to the start, since the subscriber list is shared by the whole process.
    const int before = LgChangeSubscriberCount();
    Subscriber* a = add("a");
    SubscribeLgChange(a->Routine(), a);
    EXPECT_EQ(LgChangeSubscriberCount(), before + 1);
    owned.clear(); // frees a without unsubscribing
    EXPECT_EQ(LgChangeSubscriberCount(), before);
    // Subscribing without the lock has already recorded one call of a.
    log.calls.clear();
    NotifyLgChange();
    EXPECT_TRUE(log.calls.isEmpty());
}

TEST_F(LanguageChange, DestroyedDuringThePassIsNotCalled) {
    Subscriber* a = add("a");
    Subscriber* b = add("b");
    LockLgChange();
    SubscribeLgChange(a->Routine(), a);
    SubscribeLgChange(b->Routine(), b);
    log.during = [&](const QString& label) {
        // b was added last, so it is the back entry; it dies while the pass that would reach it
        // next is still running.
        if (label == QLatin1String("a"))
            owned.pop_back(); // frees b
    };
    UnlockLgChange(true);
    EXPECT_EQ(log.calls, QStringList{"a"});
}

namespace {

// The caller owns the header until release() hands it to a list.
host::Owned<TXLgHeader> header(quint32 id, const char* name) {
    host::Owned<TXLgHeader> h(host::Construct<TXLgHeader>());
    h->LgID = id;
    h->SetName(QLatin1String(name));
    return h;
}

QStringList names(const TXLgHeaderList& list) {
    QStringList out;
    for (int i = 0; i < list.Count(); ++i)
        out.append(list.Header(i)->Name());
    return out;
}

} // namespace

TEST(LanguageHeaders, SortPutsTheDefaultFirstThenNamesWithoutCase) {
    TXLgHeaderList list;
    list.Add(header(12, "spanish").release());
    list.Add(header(9, "English").release());
    list.Add(header(7, "deutsch").release());
    list.Add(header(9, "English too").release());
    list.Add(header(16, "Deutsch").release());
    // Id 9 leads although "deutsch" sorts before "English". "deutsch" and "Deutsch" are equal
    // without case and stay in the order they were added, id 7 before id 16.
    list.Sort();
    EXPECT_EQ(names(list),
              (QStringList{"English", "English too", "deutsch", "Deutsch", "spanish"}));
    EXPECT_EQ(list.IndexOfLgID(7), 2);
    EXPECT_EQ(list.IndexOfLgID(99), -1);
    EXPECT_EQ(list.IndexOfLoaded(), -1);
    // A header counts as loaded once its Stream is set; index 3 is "Deutsch" after the sort.
    list.Header(3)->Stream = std::make_shared<const QByteArray>("x");
    EXPECT_EQ(list.IndexOfLoaded(), 3);

    TXLgHeaderList one;
    one.Add(header(12, "spanish").release());
    one.Sort();
    EXPECT_EQ(names(one), QStringList{"spanish"});
}
