/*
 * Fills a dialog with sample content: a heading on top, a row of buttons at the bottom, and a
 * group of choices beside a list in the space between. An align layout on the form places three
 * skinned panels, and within each panel a Qt box layout places the ordinary widgets. Most widgets
 * are made without a parent and get one when they are added to a layout. The content is complete
 * before the form is sized, styled and aligned.
 */
#include "tests/appframe/form_samples.h"

#include "appframe/controls/align_layout.h"
#include "appframe/controls/graphic_control.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ui_testing {

namespace {

// A panel of the align layout whose Qt widgets a box layout arranges inside it.
XLoom::TXGraphicControl* Panel(QWidget* parent, XLoom::TXAlign align, int height) {
    auto* panel = host::Construct<XLoom::TXGraphicControl>(nullptr, parent);
    // The panel takes the form's skin (a control keeps the skin current when it was made).
    if (XLoom::TXControlSkin* formSkin = XLoom::ControlSkinOf(parent))
        panel->Skin()->SetSkinName(formSkin->SkinName());
    // The height counts for the top and bottom panels. The width, and the height of the client
    // panel, are only starting values that the alignment replaces.
    panel->SetBounds(0, 0, 10, height);
    panel->SetAlign(align);
    panel->show();
    return panel;
}

} // namespace

void FillSampleForm(QDialog* form) {
    form->setWindowTitle(QStringLiteral("Recover photos from a memory card"));
    // Comes first because the last line looks this layout up from the form and uses it without a
    // check.
    new XLoom::TXAlignLayout(form);

    auto* top = Panel(form, XLoom::alTop, 52);
    auto* heading = new QLabel(QStringLiteral("Choose the card that held your photos"));
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() + 1);
    heading->setFont(bold);
    auto* topBox = new QVBoxLayout(top);
    topBox->setContentsMargins(16, 10, 16, 4);
    topBox->addWidget(heading);
    topBox->addWidget(new QLabel(QStringLiteral("Nothing is ever written to the card.")));

    auto* bottom = Panel(form, XLoom::alBottom, 48);
    auto* buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(16, 8, 16, 12);
    // The stretch stands before the buttons and takes the spare width, which pushes them to the
    // right edge.
    buttons->addStretch();
    auto* next = new QPushButton(QStringLiteral("Next"));
    next->setDefault(true);
    buttons->addWidget(new QPushButton(QStringLiteral("Back")));
    buttons->addWidget(next);
    buttons->addWidget(new QPushButton(QStringLiteral("Cancel")));

    auto* client = Panel(form, XLoom::alClient, 10);
    auto* body = new QHBoxLayout(client);
    body->setContentsMargins(16, 4, 16, 4);
    body->setSpacing(12);
    auto* group = new QGroupBox(QStringLiteral("Source"));
    auto* choices = new QVBoxLayout(group);
    auto* card = new QRadioButton(QStringLiteral("Memory card or disk"));
    card->setChecked(true);
    choices->addWidget(card);
    choices->addWidget(new QRadioButton(QStringLiteral("Disk image file")));
    auto* deep = new QCheckBox(QStringLiteral("Deep scan"));
    deep->setChecked(true);
    choices->addWidget(deep);
    auto* folder = new QLineEdit(QStringLiteral("/home/ada/Recovered"));
    choices->addWidget(folder);
    choices->addStretch();
    // The group and the list share the width 3 to 2. Of 476 pixels left after margins and spacing
    // (520 - 32 - 12), that is about 286 and 190, less with a painted frame.
    body->addWidget(group, 3);
    auto* list = new QListWidget;
    for (const char* item :
         {"Card reader (sdb) 29.7 GB", "USB disk (sdc) 465.8 GB", "Camera (sdd) 14.9 GB"})
        list->addItem(QString::fromLatin1(item));
    list->setCurrentRow(0);
    body->addWidget(list, 2);

    form->resize(520, 360);
    // A plain QDialog has no skin of its own and is passed over. For a skinned form the style is
    // applied now that all its child widgets exist.
    if (auto* skinned = dynamic_cast<XLoom::IXSkinnedControl*>(form))
        skinned->ControlSkin()->ApplyStyle();
    // Places the panels at the new size at once, so the form is laid out even before it is shown.
    XLoom::AlignLayoutOf(form)->Realign();
}

} // namespace ui_testing
