#pragma once
// The program run in a child process of the wizard's test binary, as corvel runs it, telling
// its parent on stdout what a user sees: the page ("page=N"), the words of every message box
// and question before it shows ("message=..."), whether a drop-down list is open
// ("popup=open|closed"), how many files were found so far ("found=N"), where the disk list
// and the "Sort by" list stand on the screen when their page shows ("drivebox=x,y",
// "sortbox=x,y"), and how the found files are sorted then ("order=entry;arrow column;arrow
// direction;size,size,..." with the sizes in the order shown). The parent reads the lines as
// they come.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace corvel_watch {

// The child role that runs the program.
inline const QString kRole = QStringLiteral("corvel_watched");

// The lines a watched program printed, read as they come.
class Lines {
public:
    explicit Lines(QProcess& child) : child_(child) {}
    // Waits (at most 60 s) for a line Key=Value (any value when Value is null) after the
    // mark, and moves the mark past it; its value, null when none came.
    QString Await(const QString& key, const QString& value = QString());
    // The values of the lines with Key after the mark, after waiting Ms milliseconds.
    QStringList SinceMark(const QString& key, int ms);
    // Everything printed so far, for failure messages.
    QString All() const { return lines_.join(QLatin1Char('\n')); }

private:
    void read();
    QProcess& child_;
    QStringList lines_;
    QByteArray partial_;
    int mark_ = 0;
};

// A message's words as the child printed them.
QString Unescaped(const QString& value);

} // namespace corvel_watch
