#pragma once
// The installer's language box: a drop-down list of the languages the installer's language
// wizard offers, by their own names (ShowLocalNames) or their English ones. Choosing one
// loads its texts at once, so that every open installer window speaks it.
#include "appframe/controls/control_props.h"

#include <QComboBox>

namespace XInstall {

class TXLgComboBox : public QComboBox, public XLoom::TXControlProps {
public:
    explicit TXLgComboBox(QWidget* parent = nullptr);

    bool ShowLocalNames() const { return showLocalNames_; }
    void SetShowLocalNames(bool value);
    // Lists the offered languages and selects the one loaded.
    void Fill();

private:
    void chosen(int index);

    bool showLocalNames_ = true;
    bool filling_ = false;
};

// A language's name in its own language ("Deutsch"), else Fallback.
QString LocalLanguageName(int32_t lgID, const QString& fallback);

} // namespace XInstall
