#pragma once
// The installer's command line: the tokens of the process's command line (the program name
// first) and the switches among them. NextParameter splits a command-line text by the
// system's argument rule: blanks and control characters separate tokens, a pair of double
// quotes alone is skipped, and double quotes inside a token group blanks and are removed.
#include <QString>
#include <QStringList>

namespace XInstall {

// The token that starts at or after Pos (0-based) in Text, and Pos moved past it; False
// when no token is left.
bool NextParameter(const QString& text, int& pos, QString& token);
// Every token of Text.
QStringList SplitParameters(const QString& text);

class TXParameters {
public:
    QStringList Items;

    // A switch that contains ":" matches the first token that begins with it; any other
    // switch matches a whole token; both ignore case. -1 when absent.
    int IndexOfSwitch(const QString& name) const;
    bool HasSwitch(const QString& name) const { return IndexOfSwitch(name) >= 0; }
    // The rest of the matching token after the switch, surrounding double quotes removed;
    // empty when the switch is absent.
    QString SwitchValue(const QString& name) const;
};

// The global list, filled on first use from the process's arguments, the program name
// (its full path) first.
TXParameters& GetParameters();

} // namespace XInstall
