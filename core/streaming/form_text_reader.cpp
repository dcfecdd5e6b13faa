// The reader of the component text form (grammar in form_text.h): a tokenizer, a parser
// that turns the text into a small tree of values, and the step that applies the tree to
// objects through their property descriptors.
#include "core/base/class_factory.h"
#include "core/base/object_list.h"
#include "core/base/streamed_values.h"
#include "core/base/text_compare.h"
#include "core/streaming/form_text.h"
#include "core/text/ansi_codec.h"
#include "core/text/hex_lines.h"
#include "host/collection.h"
#include "host/component.h"
#include "host/exceptions.h"
#include "host/owned.h"
#include "host/property_info.h"
#include "host/strings.h"

namespace XCore {

namespace {

// ---- values -------------------------------------------------------------------------

struct FormProperty;

struct FormItem {
    QString ClassName; // empty for a plain collection item
    QList<FormProperty> Properties;
};

// Type tells which field holds data: Text for numbers, strings and identifiers, Names for a set,
// Values for a list, Items for "<...>" and Bytes for "{...}". The others stay empty. A number
// stays as it was spelled, so an integer's Text may still begin with "$" until integerText
// converts it.
struct FormValue {
    enum class Kind { Integer, Float, String, Identifier, Set, List, Items, Binary };
    Kind Type = Kind::Identifier;
    QString Text;      // number, identifier or string
    QStringList Names; // set members
    QList<FormValue> Values;
    QList<FormItem> Items;
    QByteArray Bytes;
};

struct FormProperty {
    // May be dotted, as in "Inner.Count": the tokenizer reads the dots as part of the name, and
    // resolve splits it when the tree is applied.
    QString Name;
    FormValue Value;
};

// The class name in the text is dropped while parsing. Name stays empty for "object TClass", where
// the single name is the class.
struct FormObject {
    QString Name;
    QList<FormProperty> Properties;
    QList<FormObject> Children;
};

// ---- tokens ---------------------------------------------------------------------------

enum class Token { End, Symbol, Identifier, Integer, Float, String };

// Works one token ahead: the constructor reads the first token, and afterwards Type, Symbol and
// Text describe the token not yet consumed. Each next() overwrites them, so a caller copies Text
// before moving on.
class Tokenizer {
public:
    explicit Tokenizer(const QByteArray& text) : text_(text) { next(); }

    Token Type = Token::End;
    char Symbol = 0;
    QString Text; // identifier, number or decoded string

    // The line is that of the current token, because next() counts the line ends before a token
    // but not those after it.
    [[noreturn]] void fail(const QString& what) const {
        throw host::EReadError(QStringLiteral("Component text, line %1: %2").arg(line_).arg(what));
    }

    bool isSymbol(char c) const { return Type == Token::Symbol && Symbol == c; }
    bool isWord(const char* word) const {
        return Type == Token::Identifier && SameTextAscii(Text, QLatin1String(word));
    }
    void expectSymbol(char c) {
        if (!isSymbol(c))
            fail(QStringLiteral("\"%1\" expected").arg(QLatin1Char(c)));
        next();
    }
    QString expectIdentifier() {
        if (Type != Token::Identifier)
            fail(QStringLiteral("a name expected"));
        QString name = Text;
        next();
        return name;
    }

    // The hexadecimal digits up to "}", after a "{" just read.
    QByteArray binaryUpToBrace() {
        // Must be called while "{" is still the current token, with pos_ just behind it. One
        // next() too early would break digits such as 00FF10 into a number and a name.
        const qsizetype end = text_.indexOf('}', pos_);
        if (end < 0)
            fail(QStringLiteral("\"}\" expected"));
        const QByteArray digits = text_.mid(pos_, end - pos_);
        // The digits bypass skipBlanks, so their line ends are counted here; otherwise later
        // errors would name too small a line.
        line_ += int(digits.count('\n'));
        pos_ = end + 1;
        QByteArray bytes;
        if (!HexLinesToBytes(digits, bytes))
            fail(QStringLiteral("a binary value holds something other than hexadecimal digits"));
        next();
        return bytes;
    }

    void next() {
        // Once the text is used up, further calls keep giving End, so a parser loop can test the
        // current token without a check of its own for the end.
        skipBlanks();
        Text.clear();
        if (pos_ >= text_.size()) {
            Type = Token::End;
            return;
        }
        const char c = text_[pos_];
        // A sign starts a number only when a digit follows directly. Any other "+" becomes a
        // symbol, which is how the one that joins two string pieces reaches parseValue.
        if (isLetter(c))
            identifier();
        else if (isDigit(c) || c == '$' || ((c == '-' || c == '+') && isDigit(peek(1))))
            number();
        else if (c == '\'' || c == '#')
            string();
        else {
            Type = Token::Symbol;
            Symbol = c;
            ++pos_;
        }
    }

private:
    static bool isLetter(char c) {
        // ASCII letters only: a byte above 127 outside a quoted string becomes a symbol, and the
        // parser then fails on it.
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isHexDigit(char c) {
        return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    }
    char peek(qsizetype ahead) const {
        // Outside the text the answer is '\0', which is no digit, so the scanning loops stop at
        // the end by themselves. number() also passes -1 to see the character before.
        const qsizetype at = pos_ + ahead;
        return at >= 0 && at < text_.size() ? text_[at] : '\0';
    }

    void skipBlanks() {
        // Without the cast, bytes above 127 would be negative where char is signed and would be
        // skipped as blanks.
        while (pos_ < text_.size() && uchar(text_[pos_]) <= ' ') {
            if (text_[pos_] == '\n')
                ++line_;
            ++pos_;
        }
    }

    void identifier() {
        const qsizetype start = pos_;
        // Dots belong to the name, so "Inner.Count" is one token.
        while (pos_ < text_.size() &&
               (isLetter(text_[pos_]) || isDigit(text_[pos_]) || text_[pos_] == '.'))
            ++pos_;
        Type = Token::Identifier;
        Text = QString::fromLatin1(text_.mid(start, pos_ - start));
    }

    void number() {
        const qsizetype start = pos_;
        if (text_[pos_] == '$') {
            ++pos_;
            while (isHexDigit(peek(0)))
                ++pos_;
            Type = Token::Integer;
            Text = QString::fromLatin1(text_.mid(start, pos_ - start));
            // Returns before the letter check below, so the last digit of "$1D" is never mistaken
            // for a type letter.
            return;
        }
        if (text_[pos_] == '-' || text_[pos_] == '+')
            ++pos_;
        bool isFloat = false;
        // A sign is taken only right after the exponent letter: "1.5E-3" is one token, while "1-2"
        // stops before the "-". The shape is not checked further, so "1.2.3" also passes as a
        // Float and is left to the property's SetText.
        while (isDigit(peek(0)) || peek(0) == '.' || peek(0) == 'E' || peek(0) == 'e' ||
               ((peek(0) == '-' || peek(0) == '+') && (peek(-1) == 'E' || peek(-1) == 'e'))) {
            isFloat = isFloat || !isDigit(peek(0));
            ++pos_;
        }
        Type = isFloat ? Token::Float : Token::Integer;
        Text = QString::fromLatin1(text_.mid(start, pos_ - start));
        // The class library marks single, currency and date values with a letter.
        if (peek(0) == 's' || peek(0) == 'S' || peek(0) == 'c' || peek(0) == 'C' ||
            peek(0) == 'd' || peek(0) == 'D') {
            // Text was cut before the letter, so "12d" gives the text "12" with the type Float.
            // That type keeps it away from integer properties, which accept Integer tokens alone.
            ++pos_;
            Type = Token::Float;
        }
    }

    // Quoted runs and #n codes, written next to each other, make one string.
    void string() {
        Type = Token::String;
        // For 'It''s'#13#10'ok' the loop adds the run It's, then CR, then LF, then the run ok. A
        // blank ends the token, so 'a' 'b' makes two strings, which in a list are two lines.
        while (pos_ < text_.size()) {
            if (text_[pos_] == '\'') {
                QByteArray run;
                ++pos_;
                while (true) {
                    // A quoted run may not cross a line end, so a forgotten quote is reported on
                    // its own line instead of swallowing the text that follows.
                    if (pos_ >= text_.size() || text_[pos_] == '\n')
                        fail(QStringLiteral("a string is not closed"));
                    // A single quote closes the run. Of a doubled one, the first is stepped over
                    // here and the second is added below as a character.
                    if (text_[pos_] == '\'') {
                        if (peek(1) != '\'')
                            break;
                        ++pos_;
                    }
                    run += text_[pos_++];
                }
                ++pos_;
                // The run is decoded as a whole, not byte by byte, since a character may take more
                // than one byte in an ANSI code page.
                Text += AnsiToText(run);
            } else if (text_[pos_] == '#') {
                ++pos_;
                const bool hex = peek(0) == '$';
                if (hex)
                    ++pos_;
                const qsizetype start = pos_;
                while (hex ? isHexDigit(peek(0)) : isDigit(peek(0)))
                    ++pos_;
                bool ok = false;
                const uint code = text_.mid(start, pos_ - start).toUInt(&ok, hex ? 16 : 10);
                // A "#" without digits fails here too. A code is one UTF-16 unit, so a character
                // beyond 0xFFFF has to come as its two surrogates: U+1F600 is #55357#56832.
                if (!ok || code > 0xFFFF)
                    fail(QStringLiteral("a character code is not one"));
                Text += QChar(char16_t(code));
            } else {
                break;
            }
        }
    }

    // Held by reference: the caller's text must outlive the tokenizer. The values in the tree are
    // copies and do not depend on it.
    const QByteArray& text_;
    qsizetype pos_ = 0;
    int line_ = 1;
};

// ---- parser ---------------------------------------------------------------------------

class FormParser {
public:
    explicit FormParser(const QByteArray& text) : tokens_(text) {}

    // Expects the opening word as the current token and leaves the token after the matching "end".
    // The three opening words are treated alike.
    FormObject parseObject(int depth) {
        checkDepth(depth);
        if (!tokens_.isWord("object") && !tokens_.isWord("inherited") && !tokens_.isWord("inline"))
            tokens_.fail(QStringLiteral("\"object\" expected"));
        tokens_.next();
        FormObject object;
        // Whether this is the object's name or its class shows only with the next token: a ":"
        // makes it the name, and the class that follows is read and dropped.
        const QString first = tokens_.expectIdentifier();
        if (tokens_.isSymbol(':')) {
            tokens_.next();
            object.Name = first;
            tokens_.expectIdentifier();
        }
        skipOrder();
        // A text that breaks off cannot loop forever here: End is not the word "end", so
        // parseProperty is called and its expectIdentifier fails. The loops over sets, lists and
        // items end the same way.
        while (!tokens_.isWord("end")) {
            if (tokens_.isWord("object") || tokens_.isWord("inherited") || tokens_.isWord("inline"))
                object.Children.append(parseObject(depth + 1));
            else
                object.Properties.append(parseProperty(depth));
        }
        tokens_.next();
        return object;
    }

private:
    void checkDepth(int depth) const {
        // Bounds the recursion, so that a text with endless nesting gives a read error rather than
        // exhausting the stack. Nested objects, lists and items each add one level; a plain
        // property keeps the level of its object.
        if (depth > kMaxStreamingDepth)
            tokens_.fail(QStringLiteral("nested too deeply"));
    }

    // "[n]": the order of an inherited component or a collection item; not used here.
    void skipOrder() {
        if (!tokens_.isSymbol('['))
            return;
        tokens_.next();
        if (tokens_.Type != Token::Integer)
            tokens_.fail(QStringLiteral("a number expected"));
        tokens_.next();
        tokens_.expectSymbol(']');
    }

    FormProperty parseProperty(int depth) {
        FormProperty property;
        property.Name = tokens_.expectIdentifier();
        tokens_.expectSymbol('=');
        property.Value = parseValue(depth);
        return property;
    }

    // Leaves the token after the value. Errors of grammar are raised here, but whether the value
    // suits the property is decided later, in applyValue.
    FormValue parseValue(int depth) {
        checkDepth(depth);
        FormValue value;
        switch (tokens_.Type) {
        case Token::Integer:
            value.Type = FormValue::Kind::Integer;
            value.Text = tokens_.Text;
            tokens_.next();
            return value;
        case Token::Float:
            value.Type = FormValue::Kind::Float;
            value.Text = tokens_.Text;
            tokens_.next();
            return value;
        case Token::String:
            value.Type = FormValue::Kind::String;
            value.Text = tokens_.Text;
            tokens_.next();
            // Joins the pieces of a long string: 'abc' + 'def' gives abcdef, with line ends
            // between them skipped as blanks.
            while (tokens_.isSymbol('+')) {
                tokens_.next();
                if (tokens_.Type != Token::String)
                    tokens_.fail(QStringLiteral("a string expected after \"+\""));
                value.Text += tokens_.Text;
                tokens_.next();
            }
            return value;
        case Token::Identifier:
            value.Type = FormValue::Kind::Identifier;
            value.Text = tokens_.Text;
            tokens_.next();
            return value;
        case Token::Symbol:
            return parseStructured(depth);
        case Token::End:
            break;
        }
        // Reached only at the end of the text. No return is needed after it, because fail never
        // returns.
        tokens_.fail(QStringLiteral("a value expected"));
    }

    FormValue parseStructured(int depth) {
        FormValue value;
        const char open = tokens_.Symbol;
        // Binary data is taken before the next() below, since binaryUpToBrace needs the reading
        // position right behind the brace.
        if (open == '{') {
            value.Type = FormValue::Kind::Binary;
            value.Bytes = tokens_.binaryUpToBrace();
            return value;
        }
        tokens_.next();
        switch (open) {
        case '[':
            value.Type = FormValue::Kind::Set;
            // A comma is required between two names, but one before the closing bracket is
            // accepted: "[xfA,]" gives the single member xfA.
            while (!tokens_.isSymbol(']')) {
                value.Names.append(tokens_.expectIdentifier());
                if (!tokens_.isSymbol(']'))
                    tokens_.expectSymbol(',');
            }
            tokens_.next();
            return value;
        case '(':
            value.Type = FormValue::Kind::List;
            // Values of any kind are accepted, even nested lists; applyProperty later keeps just
            // the strings.
            while (!tokens_.isSymbol(')'))
                value.Values.append(parseValue(depth + 1));
            tokens_.next();
            return value;
        case '<':
            value.Type = FormValue::Kind::Items;
            while (!tokens_.isSymbol('>'))
                value.Items.append(parseItem(depth + 1));
            tokens_.next();
            return value;
        default:
            tokens_.fail(QStringLiteral("a value expected"));
        }
    }

    // ClassName stays empty without a ": TClass" part, which suits a collection. The properties
    // are parsed at the item's own depth, and the closing "end" is consumed here while ">" is left
    // to parseStructured.
    FormItem parseItem(int depth) {
        checkDepth(depth);
        if (!tokens_.isWord("item"))
            tokens_.fail(QStringLiteral("\"item\" expected"));
        tokens_.next();
        skipOrder();
        FormItem item;
        if (tokens_.isSymbol(':')) {
            tokens_.next();
            item.ClassName = tokens_.expectIdentifier();
        }
        while (!tokens_.isWord("end"))
            item.Properties.append(parseProperty(depth));
        tokens_.next();
        return item;
    }

    Tokenizer tokens_;
};

// ---- applying the tree ------------------------------------------------------------------

void applyProperties(host::Object* target, const QList<FormProperty>& properties);

// Rebuilds the text of a set for the property's SetText: xfA and xfB give "[xfA,xfB]", no names
// give "[]".
QString setText(const QStringList& names) {
    return QLatin1Char('[') + names.join(QLatin1Char(',')) + QLatin1Char(']');
}

void applyItems(host::Object* target, const QList<FormItem>& items) {
    // A null target passes both casts as null, so the items of a property without an object are
    // skipped.
    if (auto* collection = dynamic_cast<host::Collection*>(target)) {
        // The items in the text replace the existing ones, and "<>" just empties the collection.
        // The object list below is not cleared: its entries are added to those it has.
        collection->Clear();
        for (const FormItem& item : items)
            applyProperties(collection->Add(), item.Properties);
    } else if (auto* list = dynamic_cast<TXCustomObjectList*>(target)) {
        for (const FormItem& item : items) {
            // Only registered classes of the list's own kind are ever created from the text.
            const host::MetaClass* cls = FindClassSafe(item.ClassName);
            if (!cls || !cls->InheritsFrom(list->ItemClass()))
                continue;
            host::Owned<host::Object> entry(CreateInstanceOf(cls));
            if (!entry)
                continue;
            // The properties are set before the entry joins the list, so Add receives an object
            // that is already filled.
            applyProperties(entry.get(), item.Properties);
            list->Add(entry.release());
        }
    }
}

// Decimal digits of an integer token ("$" introduces hexadecimal ones).
QString integerText(const QString& token) {
    if (!token.startsWith(u'$'))
        return token;
    bool ok = false;
    // "$FF" becomes "255" and "$FFFFFFFF" becomes "4294967295", not -1. A bare "$" or more than 64
    // bits gives an empty text.
    const qulonglong n = token.mid(1).toULongLong(&ok, 16);
    return ok ? QString::number(n) : QString();
}

// A float property accepts integers as well, since "Ratio = 2" carries no point and arrives as an
// Integer token.
bool isNumber(const FormValue& value) {
    return value.Type == FormValue::Kind::Integer || value.Type == FormValue::Kind::Float;
}

// Sets one property from a value of a kind that fits it; anything else is skipped.
void applyValue(host::Object* obj, const host::PropertyInfo& p, const FormValue& value) {
    using K = FormValue::Kind;
    // The kind of the value must match before anything is set, so a string never reaches an
    // integer property. Numbers, names and sets go through SetText, which does the conversion;
    // strings and bytes are handed to the setter as they are, and skipped where there is none.
    switch (p.kind) {
    case host::PropertyKind::Integer:
    case host::PropertyKind::Cardinal:
    case host::PropertyKind::Int64:
        if (value.Type == K::Integer)
            p.SetText(*obj, integerText(value.Text));
        return;
    case host::PropertyKind::Boolean:
    case host::PropertyKind::Enumeration:
        if (value.Type == K::Identifier)
            p.SetText(*obj, value.Text);
        return;
    case host::PropertyKind::Set:
        if (value.Type == K::Set)
            p.SetText(*obj, setText(value.Names));
        return;
    case host::PropertyKind::Float:
    case host::PropertyKind::DateTime:
        if (isNumber(value))
            p.SetText(*obj, value.Text);
        return;
    case host::PropertyKind::String:
        if (value.Type == K::String && p.set)
            p.set(*obj, value.Text);
        return;
    case host::PropertyKind::Bytes:
        if (value.Type == K::Binary && p.set)
            p.set(*obj, value.Bytes);
        return;
    case host::PropertyKind::Object:
        // Only "<...>" applies to an object property as a whole. The properties inside the object
        // come under dotted names and are reached through resolve.
        if (value.Type == K::Items)
            applyItems(p.ObjectValue(*obj), value.Items);
        return;
    case host::PropertyKind::Reference:
        if (value.Type == K::Identifier)
            p.SetText(*obj, value.Text);
        return;
    }
}

// The object that holds the last part of a dotted name, and that part; nullptr when a step
// does not lead to an existing object.
host::Object* resolve(host::Object* target, const QString& dotted, QString& last) {
    const QStringList parts = dotted.split(u'.');
    host::Object* obj = target;
    // Stops before the last part. "Inner.Count" takes one step, into Inner, and leaves "Count" in
    // last; a plain name takes none and gives the target itself.
    for (qsizetype i = 0; obj && i + 1 < parts.size(); ++i) {
        const host::PropertyInfo* p = obj->ClassType().FindProperty(parts[i]);
        obj = p ? p->ObjectValue(*obj) : nullptr;
    }
    last = parts.last();
    return obj;
}

void applyProperty(host::Object* target, const FormProperty& property) {
    QString name;
    host::Object* obj = resolve(target, property.Name, name);
    if (!obj)
        return;
    // A published property wins over the two special cases below, which are tried only when the
    // object has no property of that name.
    if (const host::PropertyInfo* p = obj->ClassType().FindProperty(name)) {
        applyValue(obj, *p, property.Value);
        return;
    }
    // For "Lines.Strings" resolve has already stepped into Lines, so the object here is the string
    // list and the name left is "Strings".
    auto* lines = dynamic_cast<host::Strings*>(obj);
    if (lines && SameTextAscii(name, QStringLiteral("Strings")) &&
        property.Value.Type == FormValue::Kind::List) {
        QStringList text;
        // Elements that are not strings are dropped; the rest are handed over in one call.
        for (const FormValue& v : property.Value.Values)
            if (v.Type == FormValue::Kind::String)
                text.append(v.Text);
        lines->SetLines(text);
        return;
    }
    if (property.Value.Type != FormValue::Kind::Binary)
        return;
    for (const TXBinaryValue& value : BinaryValuesOf(obj))
        if (SameTextAscii(value.Name, name)) {
            LoadBinaryValue(value, property.Value.Bytes);
            return;
        }
}

void applyProperties(host::Object* target, const QList<FormProperty>& properties) {
    // Properties are set in the order of the text, so when a name occurs twice the later value is
    // applied last.
    for (const FormProperty& property : properties) {
        try {
            applyProperty(target, property);
        } catch (const std::exception&) {
            // the property is skipped; the others are read
        }
    }
}

void applyObject(host::Object* target, const FormObject& object) {
    // The object's own properties come before those of its children. The recursion needs no depth
    // check, because the parser has already limited how deep the tree can be.
    applyProperties(target, object.Properties);
    auto* owner = dynamic_cast<host::Component*>(target);
    // A target that is no component has no owned components, so its child blocks are skipped, as
    // are those with an unknown name.
    for (const FormObject& child : object.Children)
        if (host::Component* component = owner ? owner->FindComponent(child.Name) : nullptr)
            applyObject(component, child);
}

} // namespace

void ReadFormText(const QByteArray& text, host::Object* root) {
    // The whole text is parsed before the first property is set, so an error of grammar leaves the
    // root untouched. Whatever follows the root's "end" is not parsed.
    const FormObject object = FormParser(text).parseObject(0);
    applyObject(root, object);
}

} // namespace XCore
