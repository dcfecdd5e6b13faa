// The settings component: property paths, stored property names, the registry form (values,
// subkeys, collections in order), stream and file round trips plain and compressed, texts
// of another settings class, safe replacement of the file, and batched change notices.
#include "core/messaging/aspects.h"
#include "core/settings/custom_ini.h"
#include "core/settings/property_paths.h"
#include "core/settings/registry_properties.h"
#include "core/streaming/form_text.h"
#include "host/owned.h"
#include "host/registry.h"
#include "streaming_fixture.h"
#include "tests/support/temporary_registry.h"
#include "tests/support/test_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace XCore;
using host::Registry;
using host::RegistryHive;
using streaming_fixture::Inner;
using streaming_fixture::Item;
using testing_support::ReadWholeFile;
using testing_support::WriteWholeFile;

namespace {

// The order must match the name list given to AddEnum in TestIni: smOff comes first and is 0, smOn
// comes second and is 1. Change both together, or stored names would map to the wrong value.
enum class Mode { smOff, smOn };

// Settings class with one property of each form the tests need: bool, integer, double,
// enumeration, nested object and collection. The fields are public, so tests write them directly,
// while the property list goes through the getters and setters.
class TestIni : public TXIni {
    X_OBJECT(TestIni, TXIni)
public:
    // Child and Items exist from construction on, so a load can fill them in place. Both belong to
    // this object and are freed in the destructor, not through the component owner.
    explicit TestIni(host::Component* owner = nullptr)
        : TXIni(owner), Child(host::Construct<Inner>()),
          Items(host::Construct<TXCollection<Item>>(this)) {}
    ~TestIni() override {
        Child->Free();
        Items->Free();
    }
    // The order here is the order in which StoredNamesAreSortedIntoValuesAndObjects expects the
    // names, after those of the base class. Child and Items are added with a getter only, so their
    // contents can be changed through a path but the pointers can't be replaced.
    static void DescribeProperties(host::PropertyList& list) {
        list.Add("ShowThumbnails", &TestIni::showThumbnails, &TestIni::setShowThumbnails)
            .defaultValue = true;
        list.Add("Sort", &TestIni::sort, &TestIni::setSort).defaultValue = 0;
        list.Add("Ratio", &TestIni::ratio, &TestIni::setRatio);
        list.AddEnum("Mode", &TestIni::mode, &TestIni::setMode, {"smOff", "smOn"});
        list.Add("Child", &TestIni::child);
        list.Add("Items", &TestIni::items);
    }
    // Runs the base reset first, then restores the plain values. This override leaves Child and
    // Items alone, so items added before a reset are not removed here.
    void Reset() override {
        TXIni::Reset();
        ShowThumbnails = true;
        Sort = 0;
        Ratio = 0.5;
        Mode = Mode::smOff;
    }

    bool ShowThumbnails = true;
    int32_t Sort = 0;
    // Starts at 0 while Reset gives 0.5. The registry tests expect 0.5 from a newly made object,
    // so they depend on Reset having run after these initialisers.
    double Ratio = 0;
    ::Mode Mode = Mode::smOff;
    Inner* Child;
    TXCollection<Item>* Items;

    bool showThumbnails() const { return ShowThumbnails; }
    void setShowThumbnails(bool v) { ShowThumbnails = v; }
    int32_t sort() const { return Sort; }
    void setSort(int32_t v) { Sort = v; }
    double ratio() const { return Ratio; }
    void setRatio(double v) { Ratio = v; }
    ::Mode mode() const { return Mode; }
    void setMode(::Mode v) { Mode = v; }
    Inner* child() const { return Child; }
    TXCollection<Item>* items() const { return Items; }
};
X_DEFINE_CLASS_PROPS(TestIni)

class OtherIni : public TestIni {
    // Adds nothing but another class name. Tests load what a TestIni saved into this class to show
    // that the stored class name need not match the loading one.
    X_OBJECT(OtherIni, TestIni)
public:
    explicit OtherIni(host::Component* owner = nullptr) : TestIni(owner) {}
};
X_DEFINE_CLASS(OtherIni)

// Fails every save in BeforeSave.
class FailingIni : public TestIni {
    X_OBJECT(FailingIni, TestIni)
public:
    using TestIni::TestIni;
    // The exception must not leave the save call: SaveToFile is expected to turn it into a false
    // result.
    void BeforeSave() override { throw std::runtime_error("no"); }
};
X_DEFINE_CLASS(FailingIni)

template <typename T>
host::Owned<T> make(const QString& name = QString(), host::Component* owner = nullptr) {
    // The new object goes into its holder before anything else is done with it, so it is freed
    // even if naming it throws.
    host::Owned<T> ini(host::Construct<T>(owner));
    // An empty name leaves the component unnamed, a case that ComponentTextOfAnotherClassLoads
    // uses on purpose.
    if (!name.isEmpty())
        ini->SetName(name);
    return ini;
}

// Appends to whatever is there, but names and weights start again from 0 on each call. A test that
// needs weight to equal index after two calls has to set the weights itself.
void addItems(TestIni& ini, int count) {
    for (int i = 0; i < count; ++i) {
        Item* item = ini.Items->Add();
        item->setName(QStringLiteral("n%1").arg(i));
        item->setWeight(i);
    }
}

void changeValues(TestIni& ini) {
    ini.ShowThumbnails = false;
    ini.Sort = 3;
    // A quarter has an exact binary form, so the checks can compare with EXPECT_EQ and need no
    // tolerance.
    ini.Ratio = 0.25;
    ini.Mode = Mode::smOn;
    ini.Child->Depth = 4;
    ini.SetDocType(QStringLiteral("kvt"));
    ini.SetlgID(1031);
    addItems(ini, 3);
}

void expectChangedValues(const TestIni& ini) {
    EXPECT_FALSE(ini.ShowThumbnails);
    EXPECT_EQ(ini.Sort, 3);
    EXPECT_EQ(ini.Ratio, 0.25);
    EXPECT_EQ(ini.Mode, Mode::smOn);
    EXPECT_EQ(ini.Child->Depth, 4);
    EXPECT_EQ(ini.DocType(), QStringLiteral("kvt"));
    EXPECT_EQ(ini.lgID(), 1031u);
    // The count is asserted because the next line reads index 2. A failed assertion leaves this
    // helper only; the calling test goes on.
    ASSERT_EQ(ini.Items->Count(), 3);
    EXPECT_EQ(ini.Items->Items(2)->name(), QStringLiteral("n2"));
}

// ---- Property paths ----

struct PathCase {
    const char* name;
    const char* path;
    bool found;
    // Compared only when found is true; the failing cases leave it empty.
    const char* value;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of PathCase. A
// failure then prints the case name in place of the raw struct.
void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class PropertyPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(PropertyPath, ReadsWhatThePathNames) {
    host::Owned<TXComponent> root(host::Construct<TXComponent>());
    // Passing root as owner puts the settings object among its components, where the part of a
    // path before the colon is looked up. Root also frees it, so it gets no holder of its own.
    TestIni* ini = host::Construct<TestIni>(root.get());
    ini->SetName(QStringLiteral("Settings"));
    changeValues(*ini);
    QString value;
    EXPECT_EQ(GetPropertyText(root.get(), QString::fromLatin1(GetParam().path), value),
              GetParam().found);
    if (GetParam().found) {
        EXPECT_EQ(value, QString::fromLatin1(GetParam().value));
    }
}

// The part before the colon picks an owned component, each dot steps into an object, and brackets
// pick a collection item. changeValues adds three items, so 0 to 2 are valid: [2] gives n2, while
// [3] and [-1] fail. An index that is not a number counts as 0, which is why [x] gives n0.
// Brackets on a plain object and a dot after a plain value both fail.
INSTANTIATE_TEST_SUITE_P(
    Table, PropertyPath,
    ::testing::Values(PathCase{"OwnedComponent", "Settings:Sort", true, "3"},
                      PathCase{"NameWithoutCase", "settings:SORT", true, "3"},
                      PathCase{"Enumeration", "Settings:Mode", true, "smOn"},
                      PathCase{"ObjectProperty", "Settings:Child.Depth", true, "4"},
                      PathCase{"CollectionItem", "Settings:Items[2].Name", true, "n2"},
                      PathCase{"IndexNotANumber", "Settings:Items[x].Name", true, "n0"},
                      PathCase{"IndexPastTheEnd", "Settings:Items[3].Name", false, ""},
                      PathCase{"NegativeIndex", "Settings:Items[-1].Name", false, ""},
                      PathCase{"IndexOnAnObject", "Settings:Child[0].Depth", false, ""},
                      PathCase{"MissingComponent", "Other:Sort", false, ""},
                      PathCase{"MissingObject", "Settings:Nothing.Sort", false, ""},
                      PathCase{"StepThroughAValue", "Settings:Sort.Depth", false, ""},
                      PathCase{"MissingProperty", "Settings:Nothing", false, ""},
                      PathCase{"RootProperty", "Tag", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ResolvePropertyPath returns the object that holds the last property and cuts the path, in place,
// down to that property's name. "Child.Depth" therefore yields ini->Child and leaves "Depth",
// while "Sort" stays as it is and yields the root.
TEST(PropertyPaths, PathWithoutColonOrDotNamesAPropertyOfTheRoot) {
    auto ini = make<TestIni>();
    QString path = QStringLiteral("Sort");
    EXPECT_EQ(ResolvePropertyPath(ini.get(), path), ini.get());
    EXPECT_EQ(path, QStringLiteral("Sort"));
    path = QStringLiteral("Child.Depth");
    EXPECT_EQ(ResolvePropertyPath(ini.get(), path), ini->Child);
    EXPECT_EQ(path, QStringLiteral("Depth"));
    // A colon needs a component to look in.
    path = QStringLiteral("X:Depth");
    EXPECT_EQ(ResolvePropertyPath(ini->Child, path), nullptr);
}

// Checks the upper bound at its edge: with one item the index equals the count and must be
// refused, while index 0 still works.
TEST(PropertyPaths, IndexOneOfACollectionWithOneItemFails) {
    auto ini = make<TestIni>();
    addItems(*ini, 1);
    QString value;
    EXPECT_FALSE(GetPropertyText(ini.get(), QStringLiteral("Items[1].Name"), value));
    EXPECT_TRUE(GetPropertyText(ini.get(), QStringLiteral("Items[0].Name"), value));
}

TEST(PropertyPaths, SetPropertyTextConvertsOrRefuses) {
    auto ini = make<TestIni>();
    addItems(*ini, 2);
    // Item 1 starts with weight 1 from addItems, so reading 9 afterwards proves that the text was
    // converted and reached this item.
    EXPECT_TRUE(SetPropertyText(ini.get(), QStringLiteral("Items[1].Weight"), QStringLiteral("9")));
    EXPECT_EQ(ini->Items->Items(1)->Weight, 9);
    EXPECT_TRUE(SetPropertyText(ini.get(), QStringLiteral("Mode"), QStringLiteral("smOn")));
    EXPECT_EQ(ini->Mode, Mode::smOn);
    EXPECT_TRUE(
        SetPropertyText(ini.get(), QStringLiteral("ShowThumbnails"), QStringLiteral("False")));
    EXPECT_FALSE(ini->ShowThumbnails);
    // Refusals come back as false, not as exceptions: text that is no number, a name outside the
    // enumeration, an unknown property, and a null root.
    EXPECT_FALSE(SetPropertyText(ini.get(), QStringLiteral("Sort"), QStringLiteral("abc")));
    EXPECT_FALSE(SetPropertyText(ini.get(), QStringLiteral("Mode"), QStringLiteral("smMaybe")));
    EXPECT_FALSE(SetPropertyText(ini.get(), QStringLiteral("Nothing"), QStringLiteral("1")));
    EXPECT_FALSE(SetPropertyText(nullptr, QStringLiteral("Sort"), QStringLiteral("1")));
}

class EventHolder : public TXComponent, public IXEventProperties {
    X_OBJECT(EventHolder, TXComponent)
public:
    // Accepts one event name, compared with case, and stores the method. False for other names is
    // what SetMethodPropertyByPath is expected to hand back to its caller.
    bool SetEventProperty(const QString& name, const TXNotifyMethod& method) override {
        if (name != QLatin1String("OnClick"))
            return false;
        OnClick = method;
        return true;
    }
    TXNotifyMethod OnClick;
};
X_DEFINE_CLASS(EventHolder)

struct Clicks {
    int count = 0;
    void Click(host::Object*) { ++count; }
};

TEST(PropertyPaths, SetMethodPropertyByPathReachesTheEvent) {
    host::Owned<TXComponent> root(host::Construct<TXComponent>());
    auto* holder = host::Construct<EventHolder>();
    // Inserting the holder makes it findable by name under root and passes it to root, so the test
    // doesn't free it.
    root->InsertComponent(holder);
    holder->SetName(QStringLiteral("Button"));
    Clicks clicks;
    EXPECT_TRUE(SetMethodPropertyByPath(root.get(), QStringLiteral("Button:OnClick"),
                                        TXNotifyMethod(&clicks, &Clicks::Click)));
    // Fires the stored method directly; a count of 1 shows that the very method given by path was
    // kept.
    holder->OnClick(holder);
    EXPECT_EQ(clicks.count, 1);
    EXPECT_FALSE(SetMethodPropertyByPath(root.get(), QStringLiteral("Button:OnDrop"),
                                         TXNotifyMethod(&clicks, &Clicks::Click)));
    // Without a component part the path means the root itself, a plain TXComponent, so the call
    // fails although the button does have an OnClick.
    EXPECT_FALSE(SetMethodPropertyByPath(root.get(), QStringLiteral("OnClick"),
                                         TXNotifyMethod(&clicks, &Clicks::Click)));
}

TEST(PropertyPaths, StoredNamesAreSortedIntoValuesAndObjects) {
    auto ini = make<TestIni>();
    // The stale entry proves that the lists are replaced and not appended to.
    QStringList simple{QStringLiteral("stale")}, objects;
    ASSERT_TRUE(GetStoredPropertyNames(ini.get(), simple, objects));
    // Sorted means split into two lists, not alphabetical: base class names come first, then those
    // of TestIni in the order they were added.
    EXPECT_EQ(simple, QStringList({"DocType", "DocVer", "lgID", "ShowThumbnails", "Sort", "Ratio",
                                   "Mode"}));
    EXPECT_EQ(objects, QStringList({"Child", "Items"}));
}

// ---- The registry form ----

class IniRegistry : public testing_support::TemporaryRegistryTest {
protected:
    QString File() const { return HiveFile(); }

    // The trailing backslash lets tests append a subkey name directly, as in key_ + "Child".
    const QString key_ = QStringLiteral("Software\\Velmora\\KVT7\\");
};

TEST_F(IniRegistry, DefaultsAndNestedObjectsAreWritten) {
    auto ini = make<TestIni>();
    ASSERT_TRUE(ini->SaveToRegistry(key_));
    Registry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(key_));
    QString text;
    EXPECT_TRUE(reg.ReadString(QStringLiteral("ShowThumbnails"), text)); // a default, still written
    EXPECT_EQ(text, QStringLiteral("True"));
    EXPECT_TRUE(reg.ReadString(QStringLiteral("Ratio"), text));
    EXPECT_EQ(text, QStringLiteral("0.5"));
    EXPECT_TRUE(reg.ReadString(QStringLiteral("lgID"), text));
    EXPECT_EQ(text, QStringLiteral("9"));
    // Object and collection properties become subkeys, not values. Items gets its key even though
    // the collection is empty.
    EXPECT_EQ(reg.GetKeyNames(), QStringList({"Child", "Items"}));
    ASSERT_TRUE(reg.OpenKeyReadOnly(key_ + QStringLiteral("Child")));
    EXPECT_TRUE(reg.ReadString(QStringLiteral("Depth"), text));
    EXPECT_EQ(text, QStringLiteral("0"));
}

// Eleven items are the smallest number that reaches Item10. Sorted as text, Item10 would come
// before Item2, so the order survives only if the loader goes by the number.
TEST_F(IniRegistry, RoundTripKeepsValuesAndElevenItemsInOrder) {
    auto saved = make<TestIni>();
    changeValues(*saved);
    addItems(*saved, 8); // 11 items in all: n0 n1 n2, then n0 ... n7 again
    // The second addItems call started its weights from 0 again. Setting them to the index makes
    // each weight unique, so the loop at the end can detect a swapped item.
    for (int i = 0; i < 11; ++i)
        saved->Items->Items(i)->setWeight(i);
    ASSERT_TRUE(saved->SaveToRegistry(key_));

    auto loaded = make<OtherIni>();
    ASSERT_TRUE(loaded->ResetAndLoadFromRegistry(key_));
    EXPECT_FALSE(loaded->ShowThumbnails);
    EXPECT_EQ(loaded->Sort, 3);
    EXPECT_EQ(loaded->Ratio, 0.25);
    EXPECT_EQ(loaded->Mode, Mode::smOn);
    EXPECT_EQ(loaded->Child->Depth, 4);
    EXPECT_EQ(loaded->lgID(), 1031u);
    ASSERT_EQ(loaded->Items->Count(), 11);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(loaded->Items->Items(i)->Weight, i) << "item " << i;
}

// Five items leave the subkeys Item0 to Item4. If the second save only overwrote Item0 and Item1,
// the other three would come back with the next load.
TEST_F(IniRegistry, SavingACollectionAgainDropsItsOldItems) {
    auto ini = make<TestIni>();
    addItems(*ini, 5);
    ASSERT_TRUE(ini->SaveToRegistry(key_));
    ini->Items->Clear();
    addItems(*ini, 2);
    ASSERT_TRUE(ini->SaveToRegistry(key_));
    Registry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(key_ + QStringLiteral("Items")));
    EXPECT_EQ(reg.GetKeyNames(), QStringList({"Item0", "Item1"}));
}

TEST_F(IniRegistry, LoadingTakesWhatFitsAndAddsToItems) {
    {
        // The inner block ends this registry object before the settings object opens the same key.
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(key_, true));
        reg.WriteInteger(QStringLiteral("SORT"), 5); // an integer value, any case
        reg.WriteString(QStringLiteral("ratio"), QStringLiteral("0,75")); // a comma decimal
        reg.WriteString(QStringLiteral("Unknown"), QStringLiteral("x"));  // names no property
        reg.WriteString(QStringLiteral("Mode"), QStringLiteral("smBad")); // does not fit
        // Item1 is written before item0, and the case varies, so the order checked below can come
        // only from the number in the key name.
        ASSERT_TRUE(reg.OpenKey(key_ + QStringLiteral("items\\Item1"), true));
        reg.WriteString(QStringLiteral("Name"), QStringLiteral("second"));
        ASSERT_TRUE(reg.OpenKey(key_ + QStringLiteral("items\\item0"), true));
        reg.WriteString(QStringLiteral("Name"), QStringLiteral("first"));
        // A subkey that matches no property must be skipped without making the load fail.
        ASSERT_TRUE(reg.OpenKey(key_ + QStringLiteral("Nothing\\Deeper"), true));
    }
    auto ini = make<TestIni>();
    addItems(*ini, 1);
    // This call doesn't reset first: the item already there stays at index 0 and the two loaded
    // ones follow at 1 and 2, three in all. The load reports true although one value did not fit.
    ASSERT_TRUE(ini->LoadFromRegistry(key_));
    EXPECT_EQ(ini->Sort, 5);
    EXPECT_EQ(ini->Ratio, 0.75);
    // The unusable text smBad leaves the property at the value it had before the load.
    EXPECT_EQ(ini->Mode, Mode::smOff);
    ASSERT_EQ(ini->Items->Count(), 3);
    EXPECT_EQ(ini->Items->Items(1)->name(), QStringLiteral("first"));
    EXPECT_EQ(ini->Items->Items(2)->name(), QStringLiteral("second"));
}

TEST_F(IniRegistry, MissingKeyGivesFalseAndKeepsTheDefaults) {
    auto ini = make<TestIni>();
    ini->Sort = 8;
    // The reset takes effect even when the key does not exist, so Sort falls from 8 to 0 while the
    // result is false.
    EXPECT_FALSE(ini->ResetAndLoadFromRegistry(QStringLiteral("Software\\Nobody\\")));
    EXPECT_EQ(ini->Sort, 0);
    EXPECT_EQ(ini->Ratio, 0.5);
}

TEST_F(IniRegistry, FailedSaveLeavesTheStoreFile) {
    auto ini = make<TestIni>();
    ASSERT_TRUE(ini->SaveToRegistry(key_));
    const QByteArray before = ReadWholeFile(File());
    // The hook's false makes the save fail, so the test can check that the store file keeps its
    // bytes.
    Registry::SetSaveHook([](const QString&) { return false; });
    ini->Sort = 4;
    EXPECT_FALSE(ini->SaveToRegistry(key_));
    EXPECT_EQ(ReadWholeFile(File()), before);
    Registry::SetSaveHook({});
    // With the hook gone and the hives reset, the load must give Sort 0 from the first save, not
    // the 4 of the failed one.
    Registry::ResetHives();
    auto loaded = make<TestIni>();
    ASSERT_TRUE(loaded->LoadFromRegistry(key_));
    EXPECT_EQ(loaded->Sort, 0);
}

// ---- Streams and files ----

class IniStream : public ::testing::TestWithParam<bool> {};

// The parameter is the compression flag for saving. The load gets no such flag, so it has to
// recognise the form from the bytes.
TEST_P(IniStream, RoundTripIntoADescendantWithAnotherName) {
    auto saved = make<TestIni>(QStringLiteral("A"));
    changeValues(*saved);
    host::Owned<host::MemoryStream> stream(host::Construct<host::MemoryStream>());
    ASSERT_TRUE(saved->SaveToStream(stream.get(), GetParam()));
    EXPECT_EQ(stream->Data().startsWith("<?xml"), !GetParam());
    // Saving leaves the position behind the written bytes; without the rewind the load would start
    // there and find nothing.
    stream->SetPosition(0);
    auto loaded = make<OtherIni>(QStringLiteral("B"));
    ASSERT_TRUE(loaded->LoadFromStream(stream.get()));
    expectChangedValues(*loaded);
    // The component keeps its own name: the stored A must not replace B.
    EXPECT_EQ(loaded->Name(), QStringLiteral("B"));
}

INSTANTIATE_TEST_SUITE_P(Forms, IniStream, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Compressed" : "Plain"; });

TEST(IniText, ComponentTextOfAnotherClassLoads) {
    auto saved = make<TestIni>(QStringLiteral("A"));
    changeValues(*saved);
    const QByteArray text = WriteFormText(saved.get(), QStringLiteral("A"));
    ASSERT_TRUE(text.startsWith("object A: TestIni"));
    for (const QString& name : {QStringLiteral("B"), QString()}) {
        auto loaded = make<OtherIni>(name);
        // Each pass needs its own stream, because loading moves the read position.
        host::Owned<host::MemoryStream> stream(host::Construct<host::MemoryStream>(text));
        ASSERT_TRUE(loaded->LoadFromStream(stream.get()));
        expectChangedValues(*loaded);
    }
}

struct AfterLoadCounter : public TestIni {
    X_OBJECT(AfterLoadCounter, TestIni)
public:
    using TestIni::TestIni;
    // Counts calls in place of the inherited AfterLoad, so Runs shows how often a load reached its
    // final step.
    void AfterLoad() override { ++Runs; }
    int Runs = 0;
};
X_DEFINE_CLASS(AfterLoadCounter)

TEST(IniText, FailedLoadsStillRunAfterLoad) {
    QTemporaryDir dir;
    auto ini = make<AfterLoadCounter>();
    host::Owned<host::MemoryStream> garbage(
        host::Construct<host::MemoryStream>(QByteArray("\x01\x02")));
    EXPECT_FALSE(ini->LoadFromStream(garbage.get()));
    EXPECT_FALSE(ini->LoadFromFile(dir.filePath(QStringLiteral("missing.xml"))));
    // One run for the unreadable stream and one for the missing file: AfterLoad must follow a load
    // even when it returns false.
    EXPECT_EQ(ini->Runs, 2);
}

TEST(IniFile, SaveReplacesTheFileWholeOrNotAtAll) {
    QTemporaryDir dir;
    // The folder sub does not exist yet, so the first save has to create it.
    const QString file = dir.filePath(QStringLiteral("sub/settings.xml"));
    auto saved = make<TestIni>();
    changeValues(*saved);
    ASSERT_TRUE(saved->SaveToFile(file, true)); // the folder is made
    auto loaded = make<TestIni>();
    ASSERT_TRUE(loaded->LoadFromFile(file));
    expectChangedValues(*loaded);

    const QByteArray before = ReadWholeFile(file);
    auto failing = make<FailingIni>();
    // BeforeSave throws during this save. The file must keep its earlier bytes, compressed as they
    // were, and the listing below must show no leftover temporary file.
    EXPECT_FALSE(failing->SaveToFile(file, false));
    EXPECT_EQ(ReadWholeFile(file), before);
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("sub"))).entryList(QDir::Files),
              QStringList({"settings.xml"}));
}

// ---- Change notices ----

struct ChangeCounter {
    int count = 0;
    void OnChanged(IXNotification*) { ++count; }
};

// Two BeginUpdate calls need two EndUpdate calls. The first one sends nothing and Updating stays
// true; the second sends the single notice. A surplus EndUpdate is ignored, and Changed outside a
// batch notifies at once, which brings the count to 2.
TEST(IniUpdates, NestedUpdatesSendOneChange) {
    auto ini = make<TestIni>();
    ChangeCounter counter;
    ini->GetObservable()->AddObserver(TXChangedAspect::StaticClass(),
                                      TXNotifyEvent(&counter, &ChangeCounter::OnChanged));
    ini->BeginUpdate();
    ini->BeginUpdate();
    ini->EndUpdate();
    EXPECT_EQ(counter.count, 0);
    EXPECT_TRUE(ini->Updating());
    ini->EndUpdate();
    EXPECT_EQ(counter.count, 1);
    ini->EndUpdate(); // unbalanced: nothing
    EXPECT_EQ(counter.count, 1);
    ini->Changed();
    EXPECT_EQ(counter.count, 2);
    ini->GetObservable()->RemoveObserversOf(nullptr);
    // The counter is declared after ini and so is destroyed before it. Removing the callback here
    // keeps ini from holding a pointer to a dead object.
    ini->GetObservable()->RemoveCallback(TXNotifyEvent(&counter, &ChangeCounter::OnChanged));
}

} // namespace
