// The read-error question: what it shows, the answers it gives back (also to a waiting
// thread), the imaging operation asking through it, the program ending while it is up, and
// pictures of it in both skins.
#include "appframe/app/kw_app.h"
#include "appframe/controls/buttons.h"
#include "appframe/controls/labels.h"
#include "appframe/skin/skins_engine.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "core/app/core_app.h"
#include "core/engine/main_thread_calls.h"
#include "recovery/imaging/imaging_texts.h"
#include "tests/appframe/ui_harness.h"
#include "tests/recovery/scan_session.h"
#include "tests/support/event_loop.h"
#include "tests/support/fault_volume.h"
#include "tests/support/test_files.h"
#include "tests/wizard/english_texts.h"
#include "wizard/dialogs/cluster_error_dialog.h"
#include "wizard/dialogs/cluster_error_form.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace XQV;

namespace {

// The visible read-error form, if one is up.
TXQVClusterErrorFrm* ShownForm() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = dynamic_cast<TXQVClusterErrorFrm*>(w); form && form->isVisible())
            return form;
    return nullptr;
}

int FormCount() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += dynamic_cast<TXQVClusterErrorFrm*>(w) != nullptr;
    return n;
}

// Answers every read-error form that comes up with Act, from the main thread's event loop,
// for as long as it lives.
class Answerer {
public:
    explicit Answerer(std::function<void(TXQVClusterErrorFrm&)> act) : act_(std::move(act)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (TXQVClusterErrorFrm* form = ShownForm(); form && form != last_) {
                last_ = form;
                ++Shown;
                act_(*form);
            }
        });
        timer_.start(10);
    }
    int Shown = 0;

private:
    std::function<void(TXQVClusterErrorFrm&)> act_;
    QTimer timer_;
    QPointer<TXQVClusterErrorFrm> last_;
};

void Answer(TXQVClusterErrorFrm& form, XLoom::TXRadioButton* button, const QString& count = {}) {
    button->SetChecked(true);
    if (!count.isNull())
        form.SkipEdit()->setText(count);
    QTest::mouseClick(form.OKBtn(), Qt::LeftButton);
}

class ClusterErrorDialog : public ui_testing::AppUiTest {
protected:
    void SetUp() override {
        AppUiTest::SetUp();
        LoadEnglishTexts(Language);
    }
    void TearDown() override {
        UnbindClusterErrorDialog();
        // The released forms go (once the event loop turns) while the units they are bound to
        // still stand.
        EXPECT_TRUE(testing_support::PumpUntil([] { return FormCount() == 0; }, 2000));
        AppUiTest::TearDown();
    }

    static TXQVClusterErrorState State(uint8_t choice, int64_t skip) {
        TXQVClusterErrorState state;
        state.Choice = choice;
        state.SkipCount = skip;
        state.ClusterNumber = 4;
        state.ClusterCount = 1000;
        state.ClusterSize = 512;
        return state;
    }

    ui_testing::FakeLanguage Language;
};

QByteArray VolumeBytes(int clusters) {
    QByteArray data(clusters * 512, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(1 + (i / 7) % 250);
    return data;
}

} // namespace

// A second question starts from the answer to the first: its choice and its count.
TEST_F(ClusterErrorDialog, ShowsTheClusterAndThePreviousAnswer) {
    struct Seen {
        QString label1, label2, skip;
        uint8_t checked;
    };
    std::vector<Seen> seen;
    Answerer answerer([&](TXQVClusterErrorFrm& form) {
        seen.push_back({form.Label1()->Caption(), form.Label2()->Caption(), form.SkipEdit()->text(),
                        form.CheckedChoice()});
        // The keyboard starts at the answer given last.
        auto* focus = dynamic_cast<XLoom::TXRadioButton*>(form.focusWidget());
        EXPECT_TRUE(focus && focus->Checked());
        if (seen.size() == 1)
            Answer(form, form.SkipNBtn(), QStringLiteral("7"));
        else
            Answer(form, form.FinishBtn());
    });
    TXQVClusterErrorState state = State(cecNotAsked, 10);
    AskClusterErrorQuestion(state);
    EXPECT_EQ(state.Choice, cecSkipClusters);
    EXPECT_EQ(state.SkipCount, 7);
    state.ClusterNumber = 12;
    AskClusterErrorQuestion(state);
    EXPECT_EQ(state.Choice, cecStop);
    EXPECT_EQ(state.SkipCount, 7);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].label1, QStringLiteral("Cluster 4 of 1000 cannot be read."));
    EXPECT_EQ(seen[0].label2, QStringLiteral("(cluster size: 512 bytes)"));
    EXPECT_EQ(seen[0].skip, QStringLiteral("10"));
    EXPECT_EQ(seen[0].checked, cecIgnoreAll);
    EXPECT_EQ(seen[1].label1, QStringLiteral("Cluster 12 of 1000 cannot be read."));
    EXPECT_EQ(seen[1].skip, QStringLiteral("7"));
    EXPECT_EQ(seen[1].checked, cecSkipClusters);
}

// Closed without OK the question stops the copy: the checked answer at first is to ignore
// every error, which nobody chose.
TEST_F(ClusterErrorDialog, ClosedWithoutAnAnswerItStops) {
    const std::pair<const char*, std::function<void(TXQVClusterErrorFrm&)>> endings[] = {
        {"Escape", [](TXQVClusterErrorFrm& form) { QTest::keyClick(&form, Qt::Key_Escape); }},
        {"CloseBox", [](TXQVClusterErrorFrm& form) { form.close(); }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        Answerer answerer(end);
        TXQVClusterErrorState state = State(cecNotAsked, 10);
        AskClusterErrorQuestion(state);
        EXPECT_EQ(answerer.Shown, 1);
        EXPECT_EQ(state.Choice, cecStop);
    }
}

// A count that is no number or below 1 skips one cluster; one beyond the volume is cut to it.
TEST_F(ClusterErrorDialog, SkipCounts) {
    const std::pair<const char*, int64_t> cases[] = {
        {"abc", 1}, {"0", 1}, {"-3", 1}, {"", 1}, {"5", 5}, {" 12 ", 12}, {"99999999999999", 1000}};
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        Answerer answerer([&](TXQVClusterErrorFrm& form) {
            Answer(form, form.SkipNBtn(), QString::fromUtf8(text));
        });
        TXQVClusterErrorState state = State(cecNotAsked, 10);
        AskClusterErrorQuestion(state);
        EXPECT_EQ(state.Choice, cecSkipClusters);
        EXPECT_EQ(state.SkipCount, expected);
    }
}

TEST_F(ClusterErrorDialog, AnswersAThreadWaitingForTheMainThread) {
    Answerer answerer([](TXQVClusterErrorFrm& form) { Answer(form, form.Skip1Btn()); });
    TXQVClusterErrorState state = State(cecNotAsked, 10);
    BindClusterErrorDialog();
    std::atomic<bool> done{false};
    std::thread worker([&] {
        std::unique_ptr<IXQVClusterErrorDialog> dialog = CreateClusterErrorDialog();
        XCore::Synchronize([&] { dialog->Execute(state); });
        done = true;
    });
    EXPECT_TRUE(testing_support::PumpUntil([&] { return done.load(); }, 20000));
    worker.join();
    EXPECT_EQ(answerer.Shown, 1);
    EXPECT_EQ(state.Choice, cecSkipCluster);
}

// The imaging operation asks through the dialog: two unreadable clusters skipped one by one
// are zeros in the image and one range in the log.
TEST_F(ClusterErrorDialog, ImagingAsksThroughIt) {
    testing_support::FaultVolumeScope volumes;
    const QByteArray data = VolumeBytes(10);
    auto medium = volumes.Add("/dev/fault-card", data);
    medium->AddBad(3 * 512, 2 * 512);
    BindClusterErrorDialog();
    std::vector<QString> asked;
    Answerer answerer([&](TXQVClusterErrorFrm& form) {
        asked.push_back(form.Label1()->Caption());
        Answer(form, form.Skip1Btn());
    });
    QTemporaryDir dir;
    const QString image = dir.filePath("card.bin");
    const scantest::ScanOutcome o = scantest::RunImaging("/dev/fault-card", image, 30000);
    ASSERT_TRUE(o.Ended);
    EXPECT_EQ(asked, (std::vector<QString>{"Cluster 4 of 10 cannot be read.",
                                           "Cluster 5 of 10 cannot be read."}));
    QByteArray expected = data;
    expected.replace(3 * 512, 2 * 512, QByteArray(2 * 512, '\0'));
    EXPECT_EQ(testing_support::ReadWholeFile(image).left(data.size()), expected);
    EXPECT_EQ(o.Log.filter(ImagingText(itUnreadableRange)),
              QStringList{ImagingText(itUnreadableRange) + ": 3-4"});
    EXPECT_TRUE(o.Log.filter(ImagingText(itUnreadableCluster) + ":").isEmpty());
}

// Ending the program while the question is up answers stop: the form goes, the thread ends.
TEST_F(ClusterErrorDialog, ProgramEndingWhileItIsUpStopsTheCopy) {
    ASSERT_TRUE(OwnsCoreApp());
    testing_support::FaultVolumeScope volumes;
    auto medium = volumes.Add("/dev/fault-card", VolumeBytes(10));
    medium->AddBad(2 * 512, 512);
    BindClusterErrorDialog();
    Answerer answerer([](TXQVClusterErrorFrm&) { XCore::KWCoreApp()->Terminate(); });
    QTemporaryDir dir;
    const scantest::ScanOutcome o =
        scantest::RunImaging("/dev/fault-card", dir.filePath("card.bin"), 30000);
    EXPECT_TRUE(o.Ended);
    EXPECT_EQ(answerer.Shown, 1);
    EXPECT_EQ(ShownForm(), nullptr);
    // Asked again after the end, the question is not shown and answers stop.
    TXQVClusterErrorState state = State(cecIgnoreAll, 10);
    AskClusterErrorQuestion(state);
    EXPECT_EQ(state.Choice, cecStop);
    EXPECT_EQ(answerer.Shown, 1);
}

TEST_F(ClusterErrorDialog, Pictures) {
    QList<QImage> pictures;
    QStringList labels;
    for (const QString& skin : {XLoom::SystemStyleName(), XLoom::ProjectStyleName()}) {
        ASSERT_TRUE(XLoom::SelectSkin(skin));
        Answerer answerer([&](TXQVClusterErrorFrm& form) {
            if (QWidget* focus = QApplication::focusWidget())
                focus->clearFocus();
            QApplication::processEvents();
            pictures << ui_testing::RenderPicture(&form);
            Answer(form, form.IgnoreBtn());
        });
        TXQVClusterErrorState state = State(cecSkipClusters, 25);
        state.ClusterNumber = 3904511;
        state.ClusterCount = 3904512;
        state.ClusterSize = 32768;
        AskClusterErrorQuestion(state);
        labels << skin;
    }
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_FALSE(
        ui_testing::SaveScreen(ui_testing::SideBySide(pictures, labels), "read_error_dialog")
            .isEmpty());
}
