// The read-error form laid out in both skins: long cluster lines widen it, the answers stand
// clear of the box's caption, the count's edit stands inside the blank of its caption, and
// the layout check finds nothing in either skin.
#include "appframe/controls/button_painting.h"
#include "appframe/controls/buttons.h"
#include "appframe/controls/image_control.h"
#include "appframe/controls/labels.h"
#include "appframe/controls/panels.h"
#include "appframe/skin/skins_engine.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "host/owned.h"
#include "tests/appframe/ui_harness.h"
#include "tests/support/layout_check.h"
#include "tests/wizard/english_texts.h"
#include "wizard/dialogs/cluster_error_form.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace XQV;

namespace {

class ClusterErrorForm : public ui_testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        LoadEnglishTexts(Language);
    }
    ui_testing::FakeLanguage Language;
};

// Where Text's part [From, To) is drawn inside Button, in the button's parent.
QRect PartRect(const XLoom::TXRadioButton* button, int from, int to) {
    const QString text = button->Caption();
    const QFontMetrics metrics(button->font());
    const int left =
        XLoom::CheckCaptionRect(metrics, text, button->size(), false, false).left() + button->x();
    return QRect(left + metrics.horizontalAdvance(text.left(from)), button->y(),
                 metrics.horizontalAdvance(text.mid(from, to - from)), button->height());
}

} // namespace

TEST_F(ClusterErrorForm, TextsFitAndTheCountStandsInTheBlankOfItsCaption) {
    for (const QString& skin : {XLoom::SystemStyleName(), XLoom::ProjectStyleName()}) {
        SCOPED_TRACE(skin.toStdString());
        ASSERT_TRUE(XLoom::SelectSkin(skin));
        host::Owned<TXQVClusterErrorFrm> form(host::Construct<TXQVClusterErrorFrm>());
        const QString longLine = QStringLiteral("Cluster 3904511 of 3904512 cannot be read.");
        form->Label1()->SetCaption(longLine);
        form->Arrange();
        form->show();
        QApplication::processEvents();
        const QString caption = form->SkipNBtn()->Caption();
        const int blank = caption.indexOf(QStringLiteral("  "));
        ASSERT_GT(blank, 0);
        const int after = caption.indexOf(QRegularExpression(QStringLiteral("\\S")), blank);
        const QRect before = PartRect(form->SkipNBtn(), 0, blank);
        const QRect words = PartRect(form->SkipNBtn(), after, caption.size());
        const QRect edit = form->SkipEdit()->geometry();
        EXPECT_GT(edit.left(), before.right());
        EXPECT_LT(edit.right(), words.left());
        EXPECT_GE(edit.width(), 32);
        EXPECT_GE(form->Label1()->width(),
                  QFontMetrics(form->Label1()->font()).horizontalAdvance(longLine));
        EXPECT_GE(form->Label2()->y(), form->Label1()->geometry().bottom());
        // The answers stand below the box's caption and frame.
        EXPECT_GT(form->IgnoreBtn()->y(), QFontMetrics(form->GroupBox1()->font()).height());
        // Inside the client area, clear of a painted caption or border; nothing overlaps.
        EXPECT_TRUE(testing_support::LayoutIsClean(form.get()));
    }
}
