// A deep scan of a card image through the wizard, as a user starts it (the window shown, the
// scanning page taking the files in with their thumbnails, up to the found-files page), against
// `qvscan scan` on the same image, alternately RUNS times each. Prints every run, the medians,
// and the wizard's time as a share of qvscan's.
// Usage: wizard_scan_bench QVSCAN IMAGE [RUNS]
#include "appframe/app/kw_app.h"
#include "appframe/skin/skin_startup.h"
#include "core/app/core_app.h"
#include "core/app/startup.h"
#include "host/owned.h"
#include "recovery/engine/data_gear.h"
#include "recovery/engine/qv_ini.h"
#include "recovery/files/file_item.h"
#include "wizard/flow/kvt_page_gear.h"
#include "wizard/flow/page_ids.h"
#include "wizard/view/kvt_engine.h"
#include "wizard/view/kvt_view_gear.h"
#include "wizard/window/kvt_frm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace XQV;

namespace {

struct Run {
    double Seconds = -1;
    int Files = 0;
};

// One scan through the wizard: from the scanning page to the found-files page.
Run WizardScan(const QString& image) {
    Run run;
    host::Owned<TXKVTIni> ini(host::Construct<TXKVTIni>(nullptr));
    TXKVTEngine* engine = CreateKVTEngine(ini.get(), nullptr);
    {
        engine->DataGear()->SourceKind = qvSourceImageFile;
        engine->DataGear()->ImagePath = image;
        auto* view = dynamic_cast<TXKVTViewGear*>(engine->ViewGear());
        view->MainWindow()->show();
        QApplication::processEvents();
        TXKVTWizardPageGear* gear = view->PageGear();
        QElapsedTimer timer;
        timer.start();
        gear->GoToPage(wpScanning);
        while (gear->Current() && gear->Current()->PageID == wpScanning &&
               timer.elapsed() < 30 * 60 * 1000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // The found-files page drawn once, as the user sees it.
        QApplication::processEvents();
        if (gear->Current() && gear->Current()->PageID == wpImages)
            run.Seconds = timer.elapsed() / 1000.0;
        run.Files = engine->DataGear()->FoundFiles()->Count();
    }
    engine->Free();
    return run;
}

// One `qvscan scan`: its wall time and the files it lists (one line each).
Run ToolScan(const QString& qvscan, const QString& image) {
    Run run;
    QProcess tool;
    QElapsedTimer timer;
    timer.start();
    tool.start(qvscan, {QStringLiteral("scan"), image});
    if (!tool.waitForFinished(30 * 60 * 1000) || tool.exitCode() != 0)
        return run;
    run.Seconds = timer.elapsed() / 1000.0;
    run.Files = tool.readAllStandardOutput().count('\n');
    return run;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: wizard_scan_bench QVSCAN IMAGE [RUNS]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString qvscan = QString::fromLocal8Bit(argv[1]);
    const QString image = QString::fromLocal8Bit(argv[2]);
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    XCore::StartupCoreApp();
    XCore::RunStartupSteps(XLoom::SkinStartupSteps());
    XLoom::StartupKWApp();
    std::vector<double> wizard, tool;
    int status = 0;
    for (int i = 0; i < runs; ++i) {
        const Run w = WizardScan(image);
        const Run t = ToolScan(qvscan, image);
        std::printf("run %d: wizard %.2f s (%d files), qvscan scan %.2f s (%d lines)\n", i + 1,
                    w.Seconds, w.Files, t.Seconds, t.Files);
        std::fflush(stdout);
        if (w.Seconds < 0 || t.Seconds < 0)
            status = 1;
        wizard.push_back(w.Seconds);
        tool.push_back(t.Seconds);
    }
    const double w = Median(wizard), t = Median(tool);
    std::printf("median: wizard %.2f s, qvscan scan %.2f s, wizard / qvscan %.3f\n", w, t,
                t > 0 ? w / t : 0.0);
    XLoom::ShutdownKWApp();
    XCore::RunShutdownSteps(XLoom::SkinStartupSteps());
    XCore::ShutdownCoreApp();
    return status;
}
