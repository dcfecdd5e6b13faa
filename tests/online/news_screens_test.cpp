// Pictures of the news window (entries with and without pictures, under group titles and
// without) and of the download window in its states, in both skins, written to
// build/screens/.
#include "appframe/skin/skins_engine.h"
#include "appframe/styles/project_style.h"
#include "appframe/styles/style_registry.h"
#include "host/owned.h"
#include "online/dialogs/net_download_dialog.h"
#include "online/dialogs/net_download_form.h"
#include "online/dialogs/toc_dialog.h"
#include "online/toc_items.h"
#include "tests/online/online_ui_test.h"
#include "tests/online/toc_samples.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace XLoom;
using host::Owned;
using testing_online::AddSampleEntry;
using testing_online::AddSampleGroup;
using testing_online::SampleAction;
using testing_online::SampleRtf;

namespace {

// Adds nothing to the base fixture. Each test collects pictures and labels in step, one label per
// picture, and saves them side by side as a single image.
class NewsScreens : public testing_online::OnlineUiTest {};

// The order here is the order of the pictures in the saved image.
QStringList Skins() {
    return {SystemStyleName(), ProjectStyleName()};
}

QString SkinLabel(const QString& skin) {
    return skin == SystemStyleName() ? QStringLiteral("\"Windows\" skin")
                                     : "Project skin \"" + skin + "\"";
}

// The window shown, without focus marks, painted into a picture; its layout is checked.
QImage Render(QWidget* form) {
    // Handles pending show and layout events first, so that the focus looked up next is the final
    // one.
    QApplication::processEvents();
    // The focus widget is looked up for the whole application and may be null when no window is
    // active.
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();
    // A second pass lets the repaint caused by losing the focus finish before the picture is
    // taken.
    QApplication::processEvents();
    return ui_testing::RenderPicture(form);
}

// For a web action the data is the bare address, while a download action wraps the address and the
// file name in tags, as kGet does.
const SampleAction kMore{"more", XCore::xhtWeb, 0, "Read more on our web site",
                         "https://www.a.test/more"};
const SampleAction kGet{"get", XCore::xhtDownload, 0, "Download the guide (PDF, 2 MB)",
                        "<url>https://www.a.test/guide.pdf</url><file>guide.pdf</file>"};
const SampleAction kHide{"hide", XCore::xhtNone, 0, "Do not show this again", ""};
const SampleAction kTell{"tell", XCore::xhtNone, 1, "Tell me when a new version is out", ""};

// The entries differ on purpose, so that one window shows several layouts. Each names its group by
// the key given to AddSampleGroup, "news" or "tips", so the keys must match. The first has a
// picture and two actions, and its last value, "more", repeats the name of kMore.
void FillNews(TXTocCollection* entries) {
    AddSampleGroup(entries, "news", "What is new", 45100);
    AddSampleGroup(entries, "tips", "Tips for your photos", 45000);
    AddSampleEntry(entries, {"release",
                             "news",
                             45300,
                             SampleRtf("Corvello 5.1 is out",
                                       "It finds photos on cards that were formatted in a camera, "
                                       "and restores them faster."),
                             {100, 75},
                             {kMore, kTell},
                             "more"});
    // The empty braces stand where the others give a picture size of 100 by 75, so this entry is
    // laid out without a picture.
    AddSampleEntry(entries, {"guide",
                             "tips",
                             45200,
                             SampleRtf("Before you try again",
                                       "Do not take new pictures on a card you want to "
                                       "recover: every new photo may overwrite a lost one."),
                             {},
                             {kGet, kHide}});
    // Has body text but an empty heading. The fields are positional, so the empty string must be
    // there for the colour to land in its own field.
    AddSampleEntry(entries, {"backup",
                             "tips",
                             45150,
                             SampleRtf("", "Keep a second copy of the photos that matter."),
                             {100, 75},
                             {kHide},
                             "",
                             QColor(0x4c, 0x9a, 0x5b)});
}

TEST_F(NewsScreens, NewsWindow) {
    QList<QImage> pictures;
    QStringList labels;
    for (const QString& skin : Skins()) {
        ASSERT_TRUE(SelectSkin(skin));
        // Two skins with two groupings each give four pictures.
        for (const bool groups : {true, false}) {
            // Made inside the loop, after the skin is selected, so no window is carried over from
            // one skin or grouping to the next.
            Owned<TXNetTocDialog> dialog(host::Construct<TXNetTocDialog>());
            FillNews(dialog->Entries());
            dialog->SetOptShowGroups(groups);
            // Show returns while the window is still open, which is why it can be painted next and
            // must be closed by hand.
            ASSERT_EQ(dialog->Show(), 1);
            pictures << Render(dialog->Form());
            labels << SkinLabel(skin) + (groups ? ", groups" : ", one list");
            dialog->Close(1);
        }
    }
    // An empty result means that the picture was not saved.
    EXPECT_FALSE(ui_testing::SaveScreen(ui_testing::SideBySide(pictures, labels),
                                        QStringLiteral("news_window"))
                     .isEmpty());
}

TEST_F(NewsScreens, DownloadWindow) {
    QTemporaryDir folder;
    const QString document = folder.filePath("Photo recovery guide.pdf");
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
    // Closed before any dialog is given the path, so the content is on disk by then.
    file.close();
    QList<QImage> pictures;
    QStringList labels;
    for (const QString& skin : Skins()) {
        ASSERT_TRUE(SelectSkin(skin));
        // One dialog per skin passes through all three states, so the calls below must keep their
        // order: each picture builds on what the earlier calls set.
        Owned<TXNetDownloadDialog> dialog(host::Construct<TXNetDownloadDialog>());
        dialog->Start(njHasDialog | njShowFile | njOfferOpen);
        pictures << Render(dialog->Form());
        labels << SkinLabel(skin) + ", connecting";
        dialog->SetCurrentFile(document);
        dialog->SetProgressStyle(false);
        // Matches the text below: 0.84 of 2.00 MB is 42%, and 420 is the same share of 1000.
        dialog->SetPosition(420);
        dialog->SetProgressText("About 12 seconds left, 0.84 MB of 2.00 MB (42%)");
        dialog->SetSpeedText("70.12 KB/s");
        pictures << Render(dialog->Form());
        labels << SkinLabel(skin) + ", downloading";
        dialog->Done(true, QString());
        // Set after Done, so the last picture shows this summary in place of the line with the
        // time left.
        dialog->SetProgressText("2.00 MB in 0 minutes 29 seconds");
        pictures << Render(dialog->Form());
        labels << SkinLabel(skin) + ", done";
        // Closed only after the third picture, since Render needs the form. The two skins give six
        // pictures in all.
        dialog->Close(1);
    }
    EXPECT_FALSE(ui_testing::SaveScreen(ui_testing::SideBySide(pictures, labels),
                                        QStringLiteral("download_window"))
                     .isEmpty());
}

} // namespace
