/*
 * Collects facts about the program, the user's locale and the screen, and writes them as
 * "name=value" lines for requests. CurrentRequestFacts takes a snapshot that a writer keeps, so
 * later changes of language or screen do not reach an existing writer. The writers share all
 * formatting and differ only in who owns the list of lines. EncodeFormFields is the separate last
 * step that turns lines into a request body.
 */
#include "online/request_params.h"

#include "appframe/app/kw_app.h"
#include "appframe/language/language.h"
#include "core/locale/kw_locale.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QUrl>
#include <cmath>

namespace XLoom {

namespace {

// The user's locale as the network requests name it, read afresh when no locale object
// has been started.
void LocaleFacts(TXRequestFacts& facts) {
    if (XCore::TXKWLocale* locale = XCore::KWLocale()) {
        facts.LocHex = locale->GetUserLgIDHex();
        facts.LocpHex = locale->GetPrimaryLgIDHex();
        facts.LocIso = locale->GetUserISOName();
        return;
    }
    // This temporary locale object belongs to this function, which must free it after reading; the
    // shared one above is left alone.
    XCore::TXKWLocale* locale = host::Construct<XCore::TXKWLocale>();
    facts.LocHex = locale->GetUserLgIDHex();
    facts.LocpHex = locale->GetPrimaryLgIDHex();
    facts.LocIso = locale->GetUserISOName();
    locale->Free();
}

} // namespace

TXRequestFacts CurrentRequestFacts() {
    TXRequestFacts facts;
    facts.LgHex = CurrentLgIDHex();
    facts.LgIso = LgText(2);
    LocaleFacts(facts);
    // Screens exist only under a GUI application. In a console program the check skips the query,
    // and width and height stay 0.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // Qt gives the size in logical pixels, so it is multiplied by the ratio: 1280 x 720 at
            // 1.5 becomes 1920 x 1080.
            const qreal ratio = screen->devicePixelRatio();
            facts.ScreenWidth = qint64(std::llround(screen->size().width() * ratio));
            facts.ScreenHeight = qint64(std::llround(screen->size().height() * ratio));
        }
    }
    facts.Version = GetAppVersionText();
    return facts;
}

QString ScreenFieldText(qint64 width, qint64 height) {
    return QString::number(width) + u'x' + QString::number(height);
}

QString ScreenRatioDigit(qint64 width, qint64 height) {
    // A headless screen reports no height; the ratio would divide by zero.
    if (height == 0)
        return QStringLiteral("0");
    const double ratio = double(width) / double(height);
    if (!std::isfinite(ratio))
        return QStringLiteral("0");
    // The digit is cut off, not rounded: 1920 / 1080 is 1.777..., the fraction times ten is
    // 7.77..., and the result is "7". For 1280 x 1024 the ratio 1.25 gives "2".
    const double fraction = ratio - std::trunc(ratio);
    return QString::number(int(std::trunc(fraction * 10)));
}

IXHTTPParamsWriter& TXCustomHTTPParamsWriter::Add(const QString& name, const QString& value) {
    // The value goes in as it is, since encoding happens later in EncodeFormFields. An "=" inside
    // the value does no harm there, but one in the name would move the split.
    Lines().append(name + u'=' + value);
    return *this;
}

IXHTTPParamsWriter& TXCustomHTTPParamsWriter::WriteLocale() {
    Add(QStringLiteral("lg"), facts_.LgHex);
    Add(QStringLiteral("lgiso"), facts_.LgIso);
    Add(QStringLiteral("loc"), facts_.LocHex);
    Add(QStringLiteral("locp"), facts_.LocpHex);
    return Add(QStringLiteral("lociso"), facts_.LocIso);
}

IXHTTPParamsWriter& TXCustomHTTPParamsWriter::WriteScreen() {
    Add(QStringLiteral("scr"), ScreenFieldText(facts_.ScreenWidth, facts_.ScreenHeight));
    return Add(QStringLiteral("scrr"), ScreenRatioDigit(facts_.ScreenWidth, facts_.ScreenHeight));
}

IXHTTPParamsWriter& TXCustomHTTPParamsWriter::WriteVersion() {
    return Add(QStringLiteral("version"), facts_.Version);
}

IXHTTPParamsWriter& TXCustomHTTPParamsWriter::WriteStandard() {
    WriteLocale();
    return WriteScreen();
}

IXHTTPParamsWriter& TXCustomHTTPParamsWriter::WriteRequest(const QString& app,
                                                           const QString& release,
                                                           const QString& cgi) {
    Add(QStringLiteral("app"), app);
    Add(QStringLiteral("release"), release);
    Add(QStringLiteral("cgi"), cgi);
    return WriteLocale();
}

QString TXCustomHTTPParamsWriter::GetText() const {
    // No line break follows the last line, and no percent-encoding is applied.
    return Lines().join(QStringLiteral("\r\n"));
}

TXPostParamsWriter::TXPostParamsWriter(const QString& firstText, TXRequestFacts facts)
    : TXCustomHTTPParamsWriter(std::move(facts)), lines_(TextLines(firstText)) {}

std::unique_ptr<TXCustomHTTPParamsWriter> ClearedParamsWriter(QStringList& lines) {
    // Clears the caller's list at once, not at the first Add. The writer keeps a reference to the
    // list, which must therefore outlive it; the same holds for AppendingParamsWriter.
    lines.clear();
    return std::make_unique<TXPostParamsStringsWriter>(lines, CurrentRequestFacts());
}

std::unique_ptr<TXCustomHTTPParamsWriter> AppendingParamsWriter(QStringList& lines) {
    return std::make_unique<TXPostParamsStringsWriter>(lines, CurrentRequestFacts());
}

std::unique_ptr<TXCustomHTTPParamsWriter> NewParamsWriter(const QString& text) {
    return std::make_unique<TXPostParamsWriter>(text, CurrentRequestFacts());
}

QStringList TextLines(const QString& text) {
    // The expression is static, so it is built once and then reused by later calls.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    return text.split(breaks, Qt::SkipEmptyParts);
}

QByteArray EncodeFormFields(const QStringList& lines) {
    QByteArray body;
    for (const QString& line : lines) {
        // Only the first "=" separates, and both halves are encoded: "a&b=c=d" becomes
        // "a%26b=c%3Dd". A bare "flag" becomes "flag=".
        const qsizetype eq = line.indexOf(u'=');
        const QString name = eq < 0 ? line : line.left(eq);
        const QString value = eq < 0 ? QString() : line.mid(eq + 1);
        // Each field adds at least its "=", so an empty body means that this is the first field
        // and needs no separator.
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

} // namespace XLoom
