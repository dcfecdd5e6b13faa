#include "core/files/path_macros.h"

#include "core/app/core_app.h"
#include "core/text/text_fill.h"

#include <QList>
#include <QRegularExpression>
#include <cmath>
#include <mutex>

namespace XCore {

namespace {

std::mutex macrosLock;
QList<TXPathMacroFunction>& Functions() {
    static QList<TXPathMacroFunction> functions;
    return functions;
}

// Today's day number, ".", and the ten-thousandths of the day elapsed, by the core
// application's clock. The clock is read once, so that date and time share one day.
QString NowText() {
    TXKWCoreApp* app = KWCoreApp();
    const TXDateTimeValue now = app ? app->Now() : LocalNow();
    const TXDateTimeValue date = std::trunc(now);
    const TXDateTimeValue time = now - date;
    return QString::number(qint64(date)) + u'.' + QString::number(qint64(time * 10000));
}

// Replaces the macro and the rest of its line by Transform of that rest, in every line
// holding the macro; the lines are joined with CR LF and the result trimmed.
template <typename Transform>
QString ApplyToLineRest(const QString& text, const QString& macro, Transform transform) {
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (QString& line : lines) {
        const qsizetype at = line.indexOf(macro);
        if (at >= 0)
            line = line.left(at) + transform(line.mid(at + macro.size()));
    }
    return TrimText(lines.join(QStringLiteral("\r\n")));
}

// Linux has no short (8.3) names: a path's short form is the path itself.
QString ShortForm(const QString& path) {
    return path;
}

} // namespace

void RegisterPathMacro(const TXPathMacroFunction& function) {
    std::lock_guard guard(macrosLock);
    if (!Functions().contains(function))
        Functions().append(function);
}

void UnregisterPathMacro(const TXPathMacroFunction& function) {
    std::lock_guard guard(macrosLock);
    Functions().removeAll(function);
}

QString ExpandPathMacros(const QString& text) {
    QList<TXPathMacroFunction> functions;
    {
        std::lock_guard guard(macrosLock);
        functions = Functions();
    }
    QString result = text;
    for (const TXPathMacroFunction& f : functions)
        result = f(result);
    if (!result.contains(u'<'))
        return result;
    if (result.contains(QStringLiteral("<now>")))
        result.replace(QStringLiteral("<now>"), NowText());
    if (result.contains(QStringLiteral("<low>")))
        result = LowerCaseAscii(result.remove(QStringLiteral("<low>")));
    if (result.contains(QStringLiteral("<up>")))
        result = UpperCaseAscii(result.remove(QStringLiteral("<up>")));
    if (result.contains(QStringLiteral("<short>")))
        result = ApplyToLineRest(result, QStringLiteral("<short>"), ShortForm);
    if (result.contains(QStringLiteral("<reg>")))
        result = ApplyToLineRest(result, QStringLiteral("<reg>"), SanitizeName);
    return result;
}

} // namespace XCore
