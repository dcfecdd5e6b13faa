// The client area of a form: it stands inside the frame a skin paints, takes the design size
// scaled to the screen, keeps anchored controls at their distances when the form is sized,
// and mirrors the designed places when the form lays out right to left.
#include "appframe/controls/buttons.h"
#include "appframe/forms/client_area.h"
#include "appframe/window/control_maker.h"
#include "core/files/screen_metrics.h"
#include "tests/appframe/ui_harness.h"
#include "tests/support/layout_check.h"

#include <QDialog>

using namespace XLoom;

namespace {

class ClientArea : public ui_testing::UiTest {};

struct Built {
    TXClientArea* area;
    TXButton* ok;
};

// A form with a painted frame of 4 pixels and a caption of 20, and an OK button anchored to
// the bottom right of a 200 x 100 design.
Built BuildForm(QDialog& form) {
    form.setContentsMargins(4, 24, 4, 4);
    TXClientArea* area = ClientAreaOf(&form);
    area->SetDesignSize({200, 100});
    auto* ok = MakeControl<TXButton>(nullptr, area, "OKBtn");
    area->Place(ok, {117, 69, 75, 23}, akRight | akBottom);
    return {area, ok};
}

TEST_F(ClientArea, StandsInsideThePaintedFrameAndKeepsAnchors) {
    QDialog form;
    const Built b = BuildForm(form);
    EXPECT_EQ(b.area->geometry(), QRect(4, 24, 200, 100));
    EXPECT_EQ(form.size(), QSize(208, 128));
    EXPECT_EQ(b.ok->objectName(), "OKBtn");
    EXPECT_EQ(b.ok->Name(), "OKBtn");
    EXPECT_EQ(ClientAreaOf(&form), b.area);

    form.show();
    form.resize(308, 178);
    EXPECT_EQ(b.area->geometry(), QRect(4, 24, 300, 150));
    EXPECT_EQ(b.ok->geometry(), QRect(217, 119, 75, 23));
    EXPECT_TRUE(testing_support::LayoutIsClean(&form));
}

TEST_F(ClientArea, ScalesTheDesignToTheScreen) {
    XCore::SetScreenResolution(120, 120);
    QDialog form;
    const Built b = BuildForm(form);
    EXPECT_EQ(b.area->size(), QSize(250, 125));
    EXPECT_EQ(b.ok->geometry(), QRect(146, 86, 94, 29));
}

TEST_F(ClientArea, MirrorsTheDesignRightToLeft) {
    QDialog form;
    form.setLayoutDirection(Qt::RightToLeft);
    const Built b = BuildForm(form);
    EXPECT_EQ(b.ok->geometry(), QRect(8, 69, 75, 23));
    EXPECT_EQ(b.ok->Bounds(), QRect(117, 69, 75, 23));
    form.show();
    form.resize(308, 128);
    EXPECT_EQ(b.ok->geometry(), QRect(8, 69, 75, 23));
}

} // namespace
