/*
 * Splits a command-line text into tokens and finds switches among the process's arguments.
 * SplitParameters runs the NextParameter scanner until the text is used up, while the shared list
 * holds the arguments as Qt has already split them. Lookups take the first match, so the earlier
 * of two equal switches wins.
 */
#include "setup/base/xparameters.h"

#include "host/ascii_case.h"
#include "host/system_folders.h"

#include <QCoreApplication>

namespace XInstall {

bool NextParameter(const QString& text, int& pos, QString& token) {
    token.clear();
    const int n = int(text.size());
    if (pos < 0)
        pos = 0;
    // Blanks can follow a skipped pair and another pair can follow those, hence the loop: `"" ""
    // a` gives just a.
    for (;;) {
        while (pos < n && text[pos].unicode() <= u' ')
            ++pos;
        if (pos + 1 < n && text[pos] == u'"' && text[pos + 1] == u'"')
            pos += 2;
        else
            break;
    }
    if (pos >= n)
        return false;
    bool quoted = false;
    // A quote left open runs to the end of the text.
    while (pos < n && (quoted || text[pos].unicode() > u' ')) {
        if (text[pos] == u'"')
            quoted = !quoted;
        else
            token += text[pos];
        ++pos;
    }
    return true;
}

QStringList SplitParameters(const QString& text) {
    QStringList tokens;
    QString token;
    int pos = 0;
    while (NextParameter(text, pos, token))
        tokens << token;
    return tokens;
}

namespace {

bool StartsWithFolded(const QString& text, const QString& prefix) {
    return text.size() >= prefix.size() && host::SameAsciiFolded(text.left(prefix.size()), prefix);
}

} // namespace

int TXParameters::IndexOfSwitch(const QString& name) const {
    if (name.isEmpty())
        return -1;
    const bool prefix = name.contains(u':');
    for (int i = 0; i < Items.size(); ++i) {
        if (prefix ? StartsWithFolded(Items[i], name) : host::SameAsciiFolded(Items[i], name))
            return i;
    }
    return -1;
}

QString TXParameters::SwitchValue(const QString& name) const {
    const int i = IndexOfSwitch(name);
    if (i < 0)
        return {};
    // A switch without ":" has matched the whole token, so nothing is left and the value is empty.
    QString value = Items[i].mid(name.size());
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
        value = value.mid(1, value.size() - 2);
    return value;
}

TXParameters& GetParameters() {
    // Built once and kept, so the application object must exist before the first call.
    static TXParameters* parameters = [] {
        auto* p = new TXParameters;
        p->Items = QCoreApplication::arguments();
        if (p->Items.isEmpty())
            p->Items << QString();
        // The program's own path, never the name it was started by.
        const QString self = host::ProgramFilePath();
        if (!self.isEmpty())
            p->Items[0] = self;
        return p;
    }();
    return *parameters;
}

} // namespace XInstall
