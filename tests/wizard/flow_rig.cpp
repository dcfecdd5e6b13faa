/*
 * Drives the wizard's flow without a user. The rig puts its own answers behind the global hooks
 * for message boxes, dialogs and drive questions, then assembles an engine that records each
 * request and, if told to, runs it. Tests act by sending notifications to the page states or by
 * clicking in the window, and read what happened from the rig's lists. The hooks are global, so
 * the destructor puts the saved ones back, after the engine is gone. The fixture for English texts
 * is here too.
 */
#include "tests/wizard/flow_rig.h"

#include "appframe/language/language.h"
#include "core/messaging/notification.h"
#include "recovery/files/file_item.h"
#include "recovery/files/recovery_messages.h"
#include "recovery/sources/disk_message.h"
#include "tests/wizard/english_texts.h"
#include "wizard/flow/kvt_page_gear.h"
#include "wizard/flow/kvt_page_states.h"
#include "wizard/pages/custom_qv_frame.h"

using namespace XQV;
using XCore::IXNotification;

namespace {

// Every page on a plain frame, unless the program's frames are asked for.
class FlowViewGear : public TXKVTViewGear {
    X_OBJECT(FlowViewGear, TXKVTViewGear)
public:
    // Read when the frames are created, so it has to be set before the engine is assembled.
    bool RealPages = false;

protected:
    using TXKVTViewGear::TXKVTViewGear;
    TXKVTPageFrames CreateFrames() override {
        if (RealPages)
            return TXKVTViewGear::CreateFrames();
        // Each call constructs a new frame, so no two of the eight pages share one.
        const auto plain = [this] { return host::Construct<TXCustomQVFrame>(nullptr, Engine()); };
        return {plain(), plain(), plain(), plain(), plain(), plain(), plain(), plain()};
    }
};
X_DEFINE_CLASS(FlowViewGear)

} // namespace

void EnglishWizardTest::SetUp() {
    AppUiTest::SetUp();
    language_ = std::make_unique<ui_testing::FakeLanguage>();
    LoadEnglishTexts(*language_);
}

void EnglishWizardTest::TearDown() {
    // Goes before the base class's teardown, the reverse of the order in SetUp().
    language_.reset();
    AppUiTest::TearDown();
}

QString EnglishWizardTest::Text(uint32_t id) {
    return XLoom::LgText(id);
}

namespace {

QString describeSource(const TXQVSource& source) {
    // A disk is described with its size, an image file by its path alone: "disk X 1048576" against
    // "file X".
    return source.Kind == TXQVSourceKind::ImageFile
               ? QStringLiteral("file %1").arg(source.Path)
               : QStringLiteral("disk %1 %2").arg(source.Path).arg(source.Size);
}

// What a scan or restore request carries, as the engine receives it.
QString describeCarried(TXQVAction* action) {
    if (auto* scan = dynamic_cast<TXQVActionDeepScan*>(action))
        return QStringLiteral("scan ") + describeSource(scan->Source);
    if (auto* restore = dynamic_cast<TXQVActionRestoreFiles*>(action))
        return QStringLiteral("restore %1 -> %2")
            .arg(describeSource(restore->Source), restore->Folder);
    return QString();
}

} // namespace

// Records the work asked of it, and runs it when asked to.
class FlowEngine : public TXKVTWizardEngineOver<FlowViewGear> {
    X_OBJECT(FlowEngine, TXQVEngine)
public:
    QStringList Actions;
    QStringList Carried;
    bool RunWork = false;
    void ActionRequested(TXQVAction* action) override {
        // Noted before any work is run, so a request is listed whether or not RunWork is set.
        Actions << action->ClassType().ClassName();
        const QString carried = describeCarried(action);
        // Requests other than a scan or a restore describe nothing and are left out, so Carried
        // can be shorter than Actions and their indexes need not match.
        if (!carried.isEmpty())
            Carried << carried;
        // Without RunWork the request stops at the record, and a test reports the end of the work
        // itself with EndWork().
        if (RunWork)
            TXKVTWizardEngineOver<FlowViewGear>::ActionRequested(action);
    }

protected:
    FlowEngine() = default;
};
X_DEFINE_CLASS(FlowEngine)

FlowRig::FlowRig(FlowParts parts)
    : ini_(host::Construct<TXKVTIni>(nullptr)), savedHooks_(ViewHooks()),
      savedBox_(XLoom::MessageBoxHook), savedCheckBox_(XLoom::MessageBoxCheckHook) {
    // Both kinds of box draw on one queue, in the order they appear. With Answers = {6} the first
    // box gets 6 and the later ones get 1, the answer once the queue is empty.
    const auto answer = [this] {
        const int value = Answers.empty() ? 1 : Answers.front();
        if (!Answers.empty())
            Answers.pop_front();
        return value;
    };
    XLoom::MessageBoxHook = [this, answer](const QString& text, const QString&,
                                           const XLoom::TXMessageIcon&, int,
                                           XLoom::TXCommandFrameClass) {
        Told << text;
        return answer();
    };
    XLoom::MessageBoxCheckHook = [this, answer](const QString& text, const QString&, const QString&,
                                                const XLoom::TXMessageIcon&, int, int,
                                                XLoom::TXCommandFrameClass, bool& checked) {
        Told << text;
        // With no tick queued the box counts as unticked. A box with a check takes one entry from
        // Ticks and one from Answers.
        checked = !Ticks.empty() && Ticks.front();
        if (!Ticks.empty())
            Ticks.pop_front();
        return answer();
    };
    ViewHooks().FileDialog = [this](TXQVFileDialogRequest& request) {
        // An empty ChosenFile acts as a cancelled dialog; the folder dialog below treats
        // ChosenFolder the same way.
        request.FileName = ChosenFile;
        return !ChosenFile.isEmpty();
    };
    ViewHooks().FolderDialog = [this](const QString&, const QString&, const QString&,
                                      QString& folder) {
        folder = ChosenFolder;
        return !ChosenFolder.isEmpty();
    };
    // Each folder is reported with 1 << 40 bytes, that is 1 TiB.
    ViewHooks().DriveSpace = [](const QString& folder) {
        return TXQVDriveSpace{folder, int64_t(1) << 40};
    };
    ViewHooks().SourcePlace = [this](const QString& folder, const QString& source) {
        SourcesAsked << source;
        // The answer depends on the folder alone: the loop's source is an entry of SourceFolders
        // and hides the parameter, which is only recorded. The match is by prefix, and a folder
        // found in both lists counts as on the source.
        for (const QString& source : SourceFolders)
            if (folder.startsWith(source))
                return host::TargetPlace::OnSource;
        for (const QString& mount : UntraceableFolders)
            if (folder.startsWith(mount))
                return host::TargetPlace::Untraceable;
        return host::TargetPlace::Elsewhere;
    };

    engine_ = host::Construct<FlowEngine>();
    // The flags, settings and skin are all in place before Assemble(), because the frames are
    // chosen by RealPages when they are created.
    engine_->RunWork = parts.RunWork;
    static_cast<FlowViewGear*>(engine_->ViewGear())->RealPages = parts.RealPages;
    engine_->DataGear()->Ini = ini_.get();
    engine_->ViewGear()->Skin = parts.Skin;
    engine_->Assemble();
    engine_->NoFilesHook = XCore::Ref<IXQVHook>(this);
    // The observers are added after Assemble(), so PagesShown holds just the page changes told
    // from here on.
    keepers_.push_back(Gear()->AddKeptObserver(XLoom::TXWizardPageChangedAspect::StaticClass(),
                                               XCore::TXNotifyEvent(this, &FlowRig::pageChanged),
                                               XCore::TXObservableGoneEvent()));
    keepers_.push_back(View()->AddKeptObserver(XCore::TXActionCancelAspect::StaticClass(),
                                               XCore::TXNotifyEvent(this, &FlowRig::cancelled),
                                               XCore::TXObservableGoneEvent()));
}

void FlowRig::pageChanged(IXNotification* notification) {
    // The observer listens for the general page-changed aspect; a notification without this
    // wizard's page id is passed over.
    if (auto* changed =
            XCore::AspectOf<XLoom::TXWizardPageIDChangedAspect<TXKVTPageID>>(notification))
        PagesShown.push_back(changed->PageID);
}

void FlowRig::cancelled(IXNotification*) {
    ++Cancels;
}

FlowRig::~FlowRig() {
    // The order matters. The observers go first, as their handlers point into this rig. The engine
    // goes next, while the hooks still answer any box it brings up on its way out, and only then
    // do the saved hooks return. The settings are a member, so they outlive the engine that points
    // to them.
    keepers_.clear();
    engine_->Free();
    ViewHooks() = savedHooks_;
    XLoom::MessageBoxHook = savedBox_;
    XLoom::MessageBoxCheckHook = savedCheckBox_;
}

TXQVEngine* FlowRig::Engine() const {
    return engine_;
}

TXQVDataGear* FlowRig::Data() const {
    return engine_->DataGear();
}

TXKVTViewGear* FlowRig::View() const {
    return dynamic_cast<TXKVTViewGear*>(engine_->ViewGear());
}

TXKVTWizardPageGear* FlowRig::Gear() const {
    return View()->PageGear();
}

TXKVTFrm* FlowRig::Window() const {
    return View()->MainWindow();
}

TXKVTWizardPageState* FlowRig::State(TXKVTPageID page) const {
    // A page the gear does not have gives nullptr. SelectAction() and SelectDisk() use the result
    // unchecked, so their page must exist.
    const int index = Gear()->IndexOfPage(page);
    return index < 0 ? nullptr
                     : dynamic_cast<TXKVTWizardPageState*>(Gear()->States()[size_t(index)]);
}

TXKVTPageID FlowRig::Page() const {
    return Gear()->Current() ? Gear()->Current()->PageID : wpNone;
}

void FlowRig::SelectAction(uint8_t action) {
    // Goes to the action page's state whichever page is current, while SelectDisk() speaks to the
    // current page.
    State(wpAction)->Notify(
        XCore::CreateNotification(host::Construct<TXQVSelectedActionAspect>(action), nullptr)
            .get());
}

void FlowRig::SelectDisk(const QString& name, bool notReady) {
    auto* disk = host::Construct<TXDiskAspect>();
    disk->Name = name;
    disk->Size = 1 << 20;
    disk->NotReady = notReady;
    State(Page())->Notify(XCore::CreateNotification(disk, nullptr).get());
}

void FlowRig::EndWork(const QString& operation, int code) {
    XCore::TXErrorData error;
    error.Code = code;
    const XCore::Ref<IXNotification> end = XCore::CreateNotification(
        host::Construct<XCore::TXOperationThreadTerminatedAspect>(operation, error), nullptr);
    // The error is stored before the page gear hears of the end, so a page that opens in response
    // already finds it in the data.
    Data()->KeepOperationError(end.get());
    View()->PageGearThreadTerminated(end.get());
}

void FlowRig::AddFoundFile(int64_t size, bool checked) {
    TXQVFileItem* item = Data()->FoundFiles()->Add();
    // The size is given as a single block at 0, the same start for each file added.
    item->Blocks().Add(0, size);
    item->Checked = checked;
}

QStringList FlowRig::Actions() const {
    return engine_->Actions;
}

QStringList FlowRig::Carried() const {
    return engine_->Carried;
}
