// Pictures of the installer's controls, its command rows and its overwrite questions in both
// skins, written to build/screens/ for people to look at; each passes the layout check.
#include "setup/actions/overwrite_check.h"
#include "setup/controls/command_frames.h"
#include "setup/controls/components_panel.h"
#include "setup/controls/image_control.h"
#include "setup/controls/labels.h"
#include "setup/controls/list_views.h"
#include "setup/controls/name_input_form.h"
#include "setup/controls/win_data.h"

#include "appframe/forms/client_area.h"
#include "appframe/forms/message_box.h"
#include "appframe/skin/skins_engine.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "appframe/window/control_maker.h"
#include "host/owned.h"
#include "tests/appframe/ui_harness.h"
#include "tests/setup/english_texts.h"
#include "tests/support/test_files.h"

#include <QTemporaryDir>

using namespace XInstall;
using XLoom::Scaled;

namespace {

const QStringList kSkins = {XLoom::SystemStyleName(), XLoom::ProjectStyleName()};

class SetupScreens : public ui_testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        setup_testing::LoadEnglishTexts();
        StartupWinData();
    }
    void TearDown() override {
        ShutdownWinData();
        UiTest::TearDown();
    }
};

// Every control of the installer on one form: labels, a bevel line, the components panel,
// the standard pictures at three sizes, a sorted list and a tree with check boxes.
class ControlsSheet {
public:
    explicit ControlsSheet(const QString& skin) : form_(skin) {
        form_.setWindowTitle(QStringLiteral("Installer controls"));
        client_ = XLoom::ClientAreaOf(&form_);
        client_->SetDesignSize(QSize(640, 400));
        labels();
        components();
        images();
        lists();
    }
    QImage Render() { return ui_testing::RenderPicture(&form_); }

private:
    template <typename T> T* make(const char* name, const QRect& designed) {
        T* control = XLoom::MakeControl<T>(nullptr, client_, QLatin1String(name));
        client_->Place(control, designed);
        return control;
    }
    TXLabel* label(const char* name, const QString& caption, const QRect& designed) {
        auto* l = make<TXLabel>(name, designed);
        l->SetCaption(caption);
        return l;
    }
    void labels() {
        label("Plain", QStringLiteral("Plain label"), {8, 8, 300, 16});
        label("Disabled", QStringLiteral("Disabled label, embossed"), {8, 28, 300, 16})
            ->setEnabled(false);
        auto* shadow = make<TXEffectLabel>("Shadow", {8, 48, 300, 24});
        QFont big = shadow->font();
        big.setBold(true);
        big.setPointSize(12);
        shadow->setFont(big);
        shadow->SetShadowDistance(2);
        shadow->SetCaption(QStringLiteral("Label with a shadow"));
        label("Path", QStringLiteral("/home/anna/Programs/Corvello/lang/english.lng"),
              {8, 76, 300, 16})
            ->SetMinimizeType(miPathEllipsis);
        auto* wrapped = make<TXLabel>("Wrapped", {8, 96, 300, 16});
        wrapped->SetAutoSize(false);
        wrapped->SetWordWrap(true);
        wrapped->SetMinimizeType(miHeight);
        wrapped->SetCaption(QStringLiteral("A label that grows in height only: Setup will "
                                           "install Corvello on your computer."));
        auto* line = make<TXPanel>("Line", {8, 138, 300, 4});
        line->SetBevelShape(XLoom::bsTopLine);
        line->SetShowCaption(false);
    }
    void components() {
        auto* panel = make<TXComponentsPanel>("Components", {8, 148, 300, 20});
        panel->AddTitle(QStringLiteral("Corvello"), nullptr);
        panel->AddRequired(QStringLiteral("Corvello (required)"), nullptr);
        panel->AddCheck(QStringLiteral("Help files"), true, nullptr);
        panel->AddCheck(QStringLiteral("Sample pictures from a memory card, to try the "
                                       "program on without a card of your own"),
                        false, nullptr);
        panel->AddCheck(QStringLiteral("Start menu entries"), true, nullptr);
    }
    void images() {
        TXWinData* data = WinData();
        const QList<TXStoredSkinImages*> sets = {data->InfoImages(), data->QuestionImages(),
                                                 data->ErrorImages(), data->WarningImages(),
                                                 data->AppImages()};
        int x = 324;
        for (TXStoredSkinImages* set : sets) {
            const QByteArray name = set->Name().toLatin1();
            shown(QByteArray(name + "48"), set, 48, {x, 8, 48, 48}, false);
            shown(QByteArray(name + "32"), set, 32, {x + 7, 64, 34, 34}, true);
            shown(QByteArray(name + "16"), set, 16, {x + 16, 106, 16, 16}, false);
            x += 60;
        }
    }
    void shown(const QByteArray& name, TXStoredSkinImages* set, int wanted, const QRect& designed,
               bool bevel) {
        auto* image = make<TXImage>(name.constData(), designed);
        image->SetBevelStyle(bevel ? XLoom::bvLowered : XLoom::bvNone);
        image->SetStretch(true);
        image->SetResample(true);
        image->SetWantedSize(wanted);
        image->SetSkinImages(set);
    }
    void lists() {
        auto* list = make<TXCustomDropListView>("Files", {324, 130, 308, 120});
        list->AddColumn(QStringLiteral("Name"), 180);
        list->AddColumn(QStringLiteral("Size"), 80);
        list->SetViewStyle(XLoom::TXViewStyle::vsReport);
        for (auto [name, size] : {std::pair{"corvel", "4.1 MB"}, std::pair{"qvscan", "2.3 MB"},
                                  std::pair{"english.lng", "96 KB"}})
            list->AddItem(QLatin1String(name))->SetSubItems({QLatin1String(size)});
        list->SetColumnSort(true);
        list->AddSortItem(XLoom::CompareByCaption);
        list->ColumnClick(0);
        list->SetAcceptFiles(true);

        auto* tree = make<TXCustomTreeView>("Folders", {324, 260, 308, 132});
        tree->setHeaderHidden(true);
        tree->SetCheckBoxes(true);
        auto* programs = new QTreeWidgetItem(tree, {QStringLiteral("Programs")});
        new QTreeWidgetItem(programs, {QStringLiteral("Corvello")});
        new QTreeWidgetItem(programs, {QStringLiteral("Photo tools")});
        new QTreeWidgetItem(tree, {QStringLiteral("Documents")});
        programs->setCheckState(0, Qt::Checked);
        tree->expandAll();
    }

    ui_testing::SkinnedTestForm form_;
    XLoom::TXClientArea* client_ = nullptr;
};

TEST_F(SetupScreens, EveryControlInBothSkins) {
    QList<QImage> pictures;
    for (const QString& skin : kSkins) {
        ASSERT_TRUE(XLoom::SelectSkin(skin));
        ControlsSheet sheet(skin);
        pictures << sheet.Render();
    }
    EXPECT_FALSE(ui_testing::SaveScreen(ui_testing::SideBySide(pictures, kSkins),
                                        QStringLiteral("setup_controls"))
                     .isEmpty());
}

// The rows one under another, each on the bottom panel of a message box (a line over
// the row).
QImage RenderRows(const QString& skin) {
    ui_testing::SkinnedTestForm form(skin);
    form.setWindowTitle(QStringLiteral("Installer command rows"));
    XLoom::TXClientArea* client = XLoom::ClientAreaOf(&form);
    const QList<XLoom::TXCommandFrameClass> rows = {
        XLoom::MakeCommandFrame<TXCmdOK>,
        XLoom::MakeCommandFrame<TXCmdOKCancel>,
        XLoom::MakeCommandFrame<TXCmdYesNo>,
        XLoom::MakeCommandFrame<TXCmdInstallNoThanks>,
        XLoom::MakeCommandFrame<TXCmdResumeExitSetup>,
        XLoom::MakeCommandFrame<TXCmdRenameOverwriteCancel>};
    const int panelHeight =
        2 * Scaled(XLoom::kControlGap) + Scaled(XLoom::kButtonSize.height()) + 2;
    client->SetAreaSize(QSize(Scaled(451), int(rows.size()) * panelHeight));
    int index = 0;
    for (XLoom::TXCommandFrameClass make : rows) {
        auto* panel =
            XLoom::MakeControl<TXPanel>(nullptr, client, QStringLiteral("Panel%1").arg(index));
        panel->SetBevelOuter(XLoom::bvNone);
        panel->SetShowCaption(false);
        panel->SetBevelShape(XLoom::bsTopLine);
        // In the order of the list: a top-aligned panel follows those above it.
        panel->SetBounds(QRect(0, index++ * panelHeight, client->width(), panelHeight));
        panel->SetAlign(XLoom::alTop);
        TXCommandFrame* row = make(nullptr, panel);
        row->SetAlign(XLoom::alBottom);
        row->show();
    }
    return ui_testing::RenderPicture(&form);
}

TEST_F(SetupScreens, CommandRowsInBothSkins) {
    QList<QImage> pictures;
    for (const QString& skin : kSkins) {
        ASSERT_TRUE(XLoom::SelectSkin(skin));
        pictures << RenderRows(skin);
    }
    EXPECT_FALSE(ui_testing::SaveScreen(ui_testing::SideBySide(pictures, kSkins),
                                        QStringLiteral("setup_command_rows"))
                     .isEmpty());
}

// The overwrite questions as the installer shows them: the message box of each rule, built
// and pictured instead of shown, answered with Cancel or No.
TEST_F(SetupScreens, OverwriteQuestionsInBothSkins) {
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("corvel"));
    ASSERT_TRUE(testing_support::WriteWholeFile(existing, "old"));
    QList<QImage> pictures;
    const XLoom::TXMessageBoxRoutine saved = XLoom::MessageBoxHook;
    XLoom::MessageBoxHook = [&](const QString& text, const QString& caption,
                                const XLoom::TXMessageIcon& icon, int defaultTag,
                                XLoom::TXCommandFrameClass frameClass) {
        XLoom::TXMessageBoxParams params;
        params.Text = text;
        params.Caption = caption;
        params.Icon = icon;
        params.DefaultTag = defaultTag;
        params.FrameClass = frameClass;
        host::Owned<XLoom::TXMessageBoxForm> box(XLoom::BuildMessageBox(params));
        pictures << ui_testing::RenderPicture(box.get());
        return 2;
    };
    for (const QString& skin : kSkins) {
        ASSERT_TRUE(XLoom::SelectSkin(skin));
        for (TXOverwriteRule rule : {TXOverwriteRule::Rename, TXOverwriteRule::ConfirmOverwrite}) {
            QString target = existing;
            CanOverwriteFile(rule, target, QString(), QStringLiteral("5.0.0.0"), 45000.5);
        }
    }
    XLoom::MessageBoxHook = saved;
    ASSERT_EQ(pictures.size(), 4);
    EXPECT_FALSE(
        ui_testing::SaveScreen(
            ui_testing::SideBySide(pictures, {"Rename: " + kSkins[0], "Yes/No: " + kSkins[0],
                                              "Rename: " + kSkins[1], "Yes/No: " + kSkins[1]}),
            QStringLiteral("setup_overwrite_questions"))
            .isEmpty());
}

TEST_F(SetupScreens, NameBoxInBothSkins) {
    QList<QImage> pictures;
    for (const QString& skin : kSkins) {
        ASSERT_TRUE(XLoom::SelectSkin(skin));
        host::Owned<TXNameInputFrm> form(host::Construct<TXNameInputFrm>(nullptr, nullptr));
        form->setWindowTitle(LgText(QStringLiteral("ycplrnlljwwi")));
        form->SetPrompt(LgText(QStringLiteral("ytvrbeeotamm")));
        form->SetText(QStringLiteral("corvel"));
        pictures << ui_testing::RenderPicture(form.get());
    }
    EXPECT_FALSE(ui_testing::SaveScreen(ui_testing::SideBySide(pictures, kSkins),
                                        QStringLiteral("setup_name_box"))
                     .isEmpty());
}

} // namespace
