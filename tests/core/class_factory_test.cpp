// Creating objects by class reference and by name, and published properties read and
// written as text through their descriptors.
#include "core/base/class_factory.h"
#include "core/base/collection.h"
#include "core/base/component.h"
#include "core/base/object.h"
#include "core/base/persistent.h"
#include "host/exceptions.h"
#include "host/property_info.h"

#include <gtest/gtest.h>

using namespace XCore;

namespace {

// The order has to match the names given to AddEnum in Gadget, which are listed without their
// values.
enum class Shape { xsCircle, xsSquare, xsTriangle };

// A component with one published property for each kind of value that has to pass through text:
// whole numbers, a boolean, an enumeration, a set, a string and a float.
class Gadget : public TXComponent {
    X_OBJECT(Gadget, TXComponent)
public:
    static void DescribeProperties(host::PropertyList& p) {
        // The declared default has to agree with the initial value of width_: a new object must
        // report Width as default, and 11 must not.
        p.Add("Width", &Gadget::width, &Gadget::setWidth).defaultValue = 10;
        p.Add("Visible", &Gadget::visible, &Gadget::setVisible).defaultValue = true;
        p.AddEnum("Shape", &Gadget::shape, &Gadget::setShape,
                  {"xsCircle", "xsSquare", "xsTriangle"});
        p.AddSet("Options", &Gadget::options, &Gadget::setOptions, {"optA", "optB", "optC"});
        // Caption is stored only when it has text. The descriptor hands over a plain host::Object,
        // and the cast down holds because the property is declared for Gadget and what derives
        // from it.
        p.Add("Caption", &Gadget::caption, &Gadget::setCaption).stored = [](const host::Object& o) {
            return !static_cast<const Gadget&>(o).caption().isEmpty();
        };
        p.Add("Ratio", &Gadget::ratio, &Gadget::setRatio);
        p.Add("Serial", &Gadget::serial, &Gadget::setSerial);
    }
    int width() const { return width_; }
    void setWidth(int v) { width_ = v; }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    Shape shape() const { return shape_; }
    void setShape(Shape v) { shape_ = v; }
    quint64 options() const { return options_; }
    void setOptions(quint64 v) { options_ = v; }
    QString caption() const { return caption_; }
    void setCaption(const QString& v) { caption_ = v; }
    double ratio() const { return ratio_; }
    void setRatio(double v) { ratio_ = v; }
    quint32 serial() const { return serial_; }
    void setSerial(quint32 v) { serial_ = v; }

private:
    int width_ = 10;
    bool visible_ = true;
    Shape shape_ = Shape::xsCircle;
    quint64 options_ = 0;
    QString caption_;
    double ratio_ = 0;
    quint32 serial_ = 0;
};
X_DEFINE_CLASS_PROPS(Gadget)

class Knob : public Gadget {
    X_OBJECT(Knob, Gadget)
public:
    // Describes only what Knob adds. The properties of Gadget are not repeated, yet they are found
    // on a Knob and listed ahead of Turns.
    static void DescribeProperties(host::PropertyList& p) {
        p.Add("Turns", &Knob::turns, &Knob::setTurns);
    }
    int turns() const { return turns_; }
    void setTurns(int v) { turns_ = v; }

private:
    int turns_ = 0;
};
X_DEFINE_CLASS_PROPS(Knob)

class Failing : public TXObject {
    X_OBJECT(Failing, TXObject)
protected:
    // Throws while the object is being set up, to show that CreateInstanceOf answers such a
    // failure with null and lets no exception out.
    void Initialize() override { throw host::EInvalidOperation(QStringLiteral("no")); }
};
X_DEFINE_CLASS(Failing)

class Abstract : public TXObject {
    X_OBJECT(Abstract, TXObject)
public:
    // Left without a body, so no object of this class can exist and the factory has to return null
    // for it.
    virtual void Pure() = 0;
};
X_DEFINE_CLASS(Abstract)

class Entry : public TXCollectionItem {
    X_OBJECT(Entry, TXCollectionItem)
};
X_DEFINE_CLASS(Entry)

} // namespace

// A class to create and the name its test runs under.
struct KindCase {
    const char* name;
    const host::MetaClass* cls;
};
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class CreateInstance : public ::testing::TestWithParam<KindCase> {};

// Creates one object of each kind through its class reference alone and checks the state it starts
// in. The casts pick the checks that apply, so a plain object is tested only for its class.
TEST_P(CreateInstance, MakesAFullyConstructedObjectOfEveryKind) {
    host::Object* o = CreateInstanceOf(GetParam().cls);
    ASSERT_NE(o, nullptr);
    // Compares addresses of class descriptions, so an object of a base class would not pass.
    EXPECT_EQ(&o->ClassType(), GetParam().cls);
    if (auto* p = dynamic_cast<TXPersistent*>(o)) {
        EXPECT_EQ(p->State(), 0);
    }
    if (auto* i = dynamic_cast<TXCollectionItem*>(o)) {
        // The object belongs to nothing yet: an item has no collection and a component no owner.
        // That is why the test frees it itself.
        EXPECT_EQ(i->GetCollection(), nullptr);
        EXPECT_TRUE(i->Stored());
    }
    if (auto* c = dynamic_cast<host::Component*>(o)) {
        EXPECT_EQ(c->Owner(), nullptr);
    }
    o->Free();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CreateInstance,
    ::testing::Values(KindCase{"CollectionItem", &Entry::StaticClass()},
                      KindCase{"Persistent", &TXNamedPersistent::StaticClass()},
                      KindCase{"ManagedObject", &TXManagedObject::StaticClass()},
                      KindCase{"Object", &TXObject::StaticClass()},
                      KindCase{"Component", &Knob::StaticClass()},
                      KindCase{"Plain", &host::Object::StaticClass()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClassFactory, NilForUnknownNamesAbstractClassesAndRaisingConstructors) {
    // An unknown name gives a null class, which CreateInstanceOf accepts and answers with null, so
    // the two calls can be chained without a check between them.
    EXPECT_EQ(CreateInstanceOf(FindClassSafe("TNoSuchClass")), nullptr);
    EXPECT_EQ(CreateInstanceOf(&Abstract::StaticClass()), nullptr);
    EXPECT_EQ(CreateInstanceOf(&Failing::StaticClass()), nullptr);
}

TEST(ClassFactory, FindsRegisteredClassesIgnoringAsciiCase) {
    // The class is findable only between these two calls. Taking it out again also leaves the
    // registry without Knob for the tests that follow.
    host::RegisterClass(Knob::StaticClass());
    EXPECT_EQ(FindClassSafe("knob"), &Knob::StaticClass());
    host::UnregisterClass(Knob::StaticClass());
    EXPECT_EQ(FindClassSafe("Knob"), nullptr);
}

TEST(Properties, DeclaredInOrderWithInheritedFirst) {
    QStringList names;
    // Walks the list as the class gives it. The order is compared too, so adding or moving a
    // property in either class means changing the expected names.
    for (const host::PropertyInfo& p : Knob::StaticClass().Properties())
        names << p.name;
    EXPECT_EQ(names, (QStringList{"Width", "Visible", "Shape", "Options", "Caption", "Ratio",
                                  "Serial", "Turns"}));
}

// A text to write to a property and the text expected back. They differ where reading gives one
// fixed form for several accepted spellings.
struct PropCase {
    const char* name;
    const char* prop;
    const char* text;     // written
    const char* readBack; // read afterwards
};
void PrintTo(const PropCase& c, std::ostream* os) {
    *os << c.name;
}

class PropertyText : public ::testing::TestWithParam<PropCase> {};

// Each row writes and reads through the published name on a new Knob, so properties of Gadget are
// reached through the derived class.
TEST_P(PropertyText, RoundTripsThroughText) {
    Knob* k = Construct<Knob>();
    ASSERT_TRUE(SetPublishedPropText(k, GetParam().prop, GetParam().text));
    QString text;
    ASSERT_TRUE(GetPublishedPropText(k, GetParam().prop, text));
    EXPECT_EQ(text, GetParam().readBack);
    k->Free();
}

// "visible" finds Visible, and its value comes back as "False". The space in the set is dropped.
// Writing -1 to the unsigned 32-bit Serial wraps round to 4294967295, which is 2^32 - 1.
INSTANTIATE_TEST_SUITE_P(
    Table, PropertyText,
    ::testing::Values(PropCase{"Integer", "Width", "42", "42"},
                      PropCase{"BooleanAnyCase", "visible", "false", "False"},
                      PropCase{"Enumeration", "Shape", "xsTriangle", "xsTriangle"},
                      PropCase{"Set", "Options", "[optA, optC]", "[optA,optC]"},
                      PropCase{"EmptySet", "Options", "[]", "[]"},
                      PropCase{"Text", "Caption", "Grüße", "Grüße"},
                      PropCase{"Float", "Ratio", "0.25", "0.25"},
                      PropCase{"CardinalFromSigned", "Serial", "-1", "4294967295"},
                      PropCase{"Inherited", "Turns", "3", "3"}),
    [](const auto& info) { return std::string(info.param.name); });

// Failures are reported by the return value: an unknown property, text that is no number, and
// names the enumeration or the set does not have.
TEST(Properties, BadTextAndMissingPropertiesReportFalse) {
    Knob* k = Construct<Knob>();
    QString text;
    EXPECT_FALSE(GetPublishedPropText(k, "Nope", text));
    EXPECT_FALSE(SetPublishedPropText(k, "Width", "wide"));
    EXPECT_FALSE(SetPublishedPropText(k, "Shape", "xsHexagon"));
    EXPECT_FALSE(SetPublishedPropText(k, "Options", "[optZ]"));
    // The refused text has left Width at its initial 10, so a failed write does not change the
    // object.
    EXPECT_EQ(k->width(), 10);
    bool b = true;
    EXPECT_TRUE(GetPublishedPropBool(k, "Visible", b));
    EXPECT_TRUE(b);
    // A null object is answered with false, like a missing property.
    EXPECT_FALSE(GetPublishedPropBool(nullptr, "Visible", b));
    k->Free();
}

// Covers the two questions a writer can ask about a property: whether its value is the default,
// and whether it is to be stored at all. Each is checked before and after the value changes.
TEST(Properties, DefaultsAndStoredFlags) {
    Knob* k = Construct<Knob>();
    const host::MetaClass& cls = k->ClassType();
    EXPECT_TRUE(cls.FindProperty("Width")->IsDefault(*k));
    EXPECT_FALSE(cls.FindProperty("Turns")->IsDefault(*k)); // no declared default: always written
    EXPECT_TRUE(cls.FindProperty("Ratio")->IsDefault(*k));  // a zero float counts as default
    EXPECT_FALSE(cls.FindProperty("Caption")->IsStored(*k));
    // One character is enough to turn the answer of the condition given with Caption, which is
    // asked afresh on each call.
    k->setCaption("x");
    EXPECT_TRUE(cls.FindProperty("Caption")->IsStored(*k));
    k->setWidth(11);
    EXPECT_FALSE(cls.FindProperty("Width")->IsDefault(*k));
    k->Free();
}
