/*
 * Turns a script with its items into plain text and back. Writing joins the form text of the
 * script and of each item, with a blank line between them. Reading first cuts the text into
 * top-level blocks, then reads the first into the given script and makes a new item for each later
 * one. Errors inside the reader travel as exceptions, which ReadScriptText turns into false and a
 * message after emptying the script.
 */
#include "setup/script/script_text.h"

#include "setup/script/script_filers.h"

#include "core/streaming/form_text.h"
#include "host/exceptions.h"
#include "host/owned.h"

#include <QList>

namespace XInstall {

namespace {

// While the text is written, the objects keep their bodies out of it (or in it).
class BodiesScope {
public:
    // An object without IXDataStorable is left alone. For the others the present setting is kept,
    // so that writing has no lasting effect on them.
    BodiesScope(host::Object* object, bool withBodies)
        : storable_(dynamic_cast<XCore::IXDataStorable*>(object)) {
        if (storable_) {
            old_ = storable_->DataStored();
            storable_->SetDataStored(withBodies);
        }
    }
    // Runs when WriteFormText throws as well, so the setting comes back either way.
    ~BodiesScope() {
        if (storable_)
            storable_->SetDataStored(old_);
    }
    BodiesScope(const BodiesScope&) = delete;
    BodiesScope& operator=(const BodiesScope&) = delete;

private:
    XCore::IXDataStorable* storable_;
    bool old_ = true;
};

QByteArray objectText(host::Object* object, bool withBodies) {
    BodiesScope bodies(object, withBodies);
    return XCore::WriteFormText(object, QString());
}

struct TextBlock {
    int Line = 0; // where the object starts (1-based)
    QString ClassName;
    QByteArray Text;
};

// The top-level objects of Text; raises EReadError on anything else.
QList<TextBlock> splitBlocks(const QByteArray& text) {
    QList<TextBlock> blocks;
    const QList<QByteArray> lines = text.split('\n');
    bool inside = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        // Splitting at the line feed leaves the carriage return on CRLF text. Without this cut,
        // "end" would never match below.
        if (line.endsWith('\r'))
            line.chop(1);
        const auto fail = [&](const char* why) {
            throw host::EReadError(
                QStringLiteral("Line %1: %2").arg(i + 1).arg(QString::fromLatin1(why)));
        };
        if (!inside) {
            if (line.trimmed().isEmpty())
                continue;
            if (!line.startsWith("object "))
                fail("an object must start here");
            TextBlock block;
            block.Line = int(i + 1);
            const QByteArray head = line.mid(7).trimmed();
            const qsizetype colon = head.indexOf(':');
            // "object Main: TXInstall" gives the head "Main: TXInstall", and the part after the
            // colon is the class. With no colon, as in "object TXInstall", the whole head is the
            // class.
            block.ClassName = QString::fromLatin1(colon < 0 ? head : head.mid(colon + 1).trimmed());
            if (block.ClassName.isEmpty())
                fail("the object names no class");
            blocks.append(block);
            inside = true;
        }
        blocks.last().Text += line + "\r\n";
        // Only an "end" at the very start of the line closes the block. An indented "end" of a
        // nested object stays part of the text.
        if (line == "end")
            inside = false;
    }
    if (inside)
        throw host::EReadError(QStringLiteral("The last object has no end"));
    return blocks;
}

} // namespace

QByteArray WriteScriptText(TXCustomUI* ui, bool withBodies) {
    QByteArray text = objectText(ui, withBodies);
    for (int i = 0; i < ui->Items().Count(); ++i)
        text += "\r\n" + objectText(ui->Items().Items(i), withBodies);
    return text;
}

bool ReadScriptText(const QByteArray& text, TXCustomUI* ui, QString* error) {
    RegisterScriptClasses();
    ui->Clear();
    try {
        const QList<TextBlock> blocks = splitBlocks(text);
        if (blocks.isEmpty())
            throw host::EReadError(QStringLiteral("The text holds no object"));
        for (const TextBlock& block : blocks) {
            const auto fail = [&](const QString& why) {
                throw host::EReadError(QStringLiteral("Line %1: %2").arg(block.Line).arg(why));
            };
            // The addresses are compared, so only the first block counts as the script itself,
            // even if a later one has the same text.
            if (&block == &blocks.first()) {
                if (block.ClassName.compare(ui->ClassName(), Qt::CaseInsensitive) != 0)
                    fail(QStringLiteral("the script must be a %1").arg(ui->ClassName()));
                XCore::ReadFormText(block.Text, ui);
                continue;
            }
            const host::MetaClass* cls = host::FindRegisteredClass(block.ClassName);
            // Abstract classes are refused too, because the registered list includes the bases
            // that group the items.
            if (!cls || !cls->InheritsFrom(TXUICustomItem::StaticClass()) || cls->IsAbstract())
                fail(QStringLiteral("%1 is no item class").arg(block.ClassName));
            auto* item =
                dynamic_cast<TXUICustomItem*>(host::CompleteConstruction(cls->NewInstance()));
            if (!item)
                fail(QStringLiteral("%1 cannot be made").arg(block.ClassName));
            // The item joins the list before its text is read. If reading throws, the Clear in the
            // handler covers it along with the earlier items.
            ui->Items().Add(item);
            XCore::ReadFormText(block.Text, item);
        }
    } catch (const std::exception& e) {
        ui->Clear();
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
    // Preparation waits until the items are all in place. A script that failed to read never gets
    // here.
    if (auto* script = dynamic_cast<TXInstall*>(ui))
        script->Prepare();
    if (error)
        error->clear();
    return true;
}

} // namespace XInstall
