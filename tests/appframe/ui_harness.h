#pragma once
// What the widget tests share: a fixture that starts the skin units (with style errors
// recorded instead of shown), a fake language with settable ids, generated skin image sets,
// rendering widgets into pictures, and writing pictures under build/screens/.
#include "appframe/forms/form_frame.h"
#include "appframe/images/image_containers.h"
#include "appframe/skin/control_skin.h"

#include <QDialog>

#include <QImage>
#include <QMap>
#include <QStringList>
#include <gtest/gtest.h>

class QWidget;

namespace ui_testing {

// The layout check reads the captions of the framework's labels, check and radio buttons
// and group boxes (done by UiTest; a child process outside a fixture calls it itself).
void UseFrameworkCaptions();

// Starts the picture and skin units before each test (96 dots per inch) and stops them
// after it; style errors land in StyleErrors.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QStringList StyleErrors;
};

// UiTest with the core application around it (started when none stands; the skins may bind
// to its engine) and the application object (the task-bar list of forms) inside it.
class AppUiTest : public UiTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // True when the test started the core application (and so may see its end).
    bool OwnsCoreApp() const { return ownsCoreApp_; }

private:
    bool ownsCoreApp_ = false;
};

// The program's language holding the texts a test sets by id: each Set reloads the global
// language (so language-change subscribers run, as on a switch of languages); the language
// is emptied when the fake goes.
class FakeLanguage {
public:
    FakeLanguage();
    ~FakeLanguage();
    FakeLanguage(const FakeLanguage&) = delete;
    FakeLanguage& operator=(const FakeLanguage&) = delete;

    void Set(uint32_t id, const QString& text);
    // As the program looks it up; an id never set reads empty.
    QString Text(uint32_t id) const;

private:
    void reload();
    QMap<uint32_t, QString> texts_;
};

// A dialog with a control skin and a frame, as the system's forms carry them; it takes the
// current skin, or the skin named SkinName.
class SkinnedTestForm : public QDialog, public XLoom::IXSkinnedControl {
public:
    explicit SkinnedTestForm(const QString& skinName = QString());
    ~SkinnedTestForm() override;
    XLoom::TXControlSkin* ControlSkin() const override { return skin_; }
    XLoom::TXFormFrame* Frame() const { return frame_; }

private:
    XLoom::TXControlSkin* skin_ = nullptr;
    XLoom::TXFormFrame* frame_ = nullptr;
};

struct PictureRecipe {
    QString Name;
    QSize Size;
    QColor Color;
};
// A box named Name holding one PNG picture per recipe: a filled disc on a transparent square,
// so that placement and alpha can be checked by pixels.
XMedia::TXImagesBox* MakeImagesBox(const QString& name, const QList<PictureRecipe>& pictures);
QImage MakeDiscPicture(QSize size, const QColor& color);

// Widget painted (with its children) into a new picture of its size, in the screen's pixels
// (its device pixel ratio).
QImage RenderWidget(QWidget* widget);
// The same for a picture under build/screens/: the widget's layout is checked first
// (tests/support/layout_check.h), and a fault fails the test.
QImage RenderPicture(QWidget* widget);
// The pictures next to each other on a neutral ground, each under its label.
QImage SideBySide(const QList<QImage>& pictures, const QStringList& labels);
// Where pictures go: build/screens, or build/screens/<ppi>ppi on a screen Qt scales.
QString ScreensFolder();
// Writes Picture to <ScreensFolder>/<name>.png; the path, empty when writing failed.
QString SaveScreen(const QImage& picture, const QString& name);

} // namespace ui_testing
