#pragma once
// The form fields that every request of the online services sends: the client's language,
// locale, screen and program version, and the fields of one request. Fields are lines
// "name=value"; EncodeFormFields turns the lines into a URL-encoded form body, so no value
// can add or change a field.
#include <QString>
#include <QStringList>
#include <memory>

namespace XLoom {

// What the fields say about the running program and its user.
struct TXRequestFacts {
    QString LgHex;   // the program's language id, four lower-case hexadecimal digits
    QString LgIso;   // the language's ISO code as its language file gives it (text 2)
    QString LocHex;  // the user's language id of the system ("0409")
    QString LocpHex; // its primary language id ("0009")
    QString LocIso;  // "en-US"
    qint64 ScreenWidth = 0, ScreenHeight = 0; // device pixels
    QString Version;                          // the program's version text
};

// The facts of the running program: the current language, the user's locale (from the
// environment), the primary screen in device pixels (0 x 0 without one) and the version.
TXRequestFacts CurrentRequestFacts();

// "1920x1080".
QString ScreenFieldText(qint64 width, qint64 height);
// The first decimal digit of Width / Height ("7" for 1920 x 1080); "0" for a height of 0.
QString ScreenRatioDigit(qint64 width, qint64 height);

class IXHTTPParamsWriter {
public:
    virtual ~IXHTTPParamsWriter() = default;
    // One line: the name, "=", the value.
    virtual IXHTTPParamsWriter& Add(const QString& name, const QString& value) = 0;
    // "lg", "lgiso", "loc", "locp", "lociso".
    virtual IXHTTPParamsWriter& WriteLocale() = 0;
    // "scr", "scrr".
    virtual IXHTTPParamsWriter& WriteScreen() = 0;
    // "version".
    virtual IXHTTPParamsWriter& WriteVersion() = 0;
    // WriteLocale, then WriteScreen.
    virtual IXHTTPParamsWriter& WriteStandard() = 0;
    // "app", "release", "cgi", then WriteLocale.
    virtual IXHTTPParamsWriter& WriteRequest(const QString& app, const QString& release,
                                             const QString& cgi) = 0;
    // The lines joined with line breaks.
    virtual QString GetText() const = 0;
};

// Builds the values from its facts; the lines go to Lines().
class TXCustomHTTPParamsWriter : public IXHTTPParamsWriter {
public:
    explicit TXCustomHTTPParamsWriter(TXRequestFacts facts) : facts_(std::move(facts)) {}

    IXHTTPParamsWriter& Add(const QString& name, const QString& value) override;
    IXHTTPParamsWriter& WriteLocale() override;
    IXHTTPParamsWriter& WriteScreen() override;
    IXHTTPParamsWriter& WriteVersion() override;
    IXHTTPParamsWriter& WriteStandard() override;
    IXHTTPParamsWriter& WriteRequest(const QString& app, const QString& release,
                                     const QString& cgi) override;
    QString GetText() const override;

    const TXRequestFacts& Facts() const { return facts_; }
    virtual QStringList& Lines() = 0;
    virtual const QStringList& Lines() const = 0;

private:
    TXRequestFacts facts_;
};

// Writes into a list it is given and does not own.
class TXPostParamsStringsWriter : public TXCustomHTTPParamsWriter {
public:
    TXPostParamsStringsWriter(QStringList& lines, TXRequestFacts facts)
        : TXCustomHTTPParamsWriter(std::move(facts)), lines_(lines) {}
    QStringList& Lines() override { return lines_; }
    const QStringList& Lines() const override { return lines_; }

private:
    QStringList& lines_;
};

// Owns its list, which starts with the lines of a text given at creation.
class TXPostParamsWriter : public TXCustomHTTPParamsWriter {
public:
    TXPostParamsWriter(const QString& firstText, TXRequestFacts facts);
    QStringList& Lines() override { return lines_; }
    const QStringList& Lines() const override { return lines_; }

private:
    QStringList lines_;
};

// A writer on Lines after clearing them; on Lines as they are (appending); on a new list
// that starts with Text. Facts default to those of the running program.
std::unique_ptr<TXCustomHTTPParamsWriter> ClearedParamsWriter(QStringList& lines);
std::unique_ptr<TXCustomHTTPParamsWriter> AppendingParamsWriter(QStringList& lines);
std::unique_ptr<TXCustomHTTPParamsWriter> NewParamsWriter(const QString& text);

// The lines of a text: split at CR LF, LF or CR; empty lines dropped.
QStringList TextLines(const QString& text);

// The form body of field lines: each line split at its first "=" into name and value (a
// line without "=" is a name with an empty value), both UTF-8 and percent-encoded, the
// fields joined with "&".
QByteArray EncodeFormFields(const QStringList& lines);

} // namespace XLoom
