/*
 * Builds, copies, clears and queries the object tree of an install script or uninstall log.
 * TXCustomUI owns the design, the applications and the items; TXInstall adds the script's own
 * texts and options and five views that point at those same items. Initialize creates the
 * sub-objects that Clear and AssignFrom then use without a null test, so it has to run first.
 * After the items change, Prepare must run before the views or FindText are used again; Assign
 * does this itself. Readme and licence lookups go through taggedText to FindText, which searches
 * the text view.
 */
#include "setup/script/script.h"

#include "setup/base/string_functions.h"
#include "setup/script/field_properties.h"
#include "setup/script/file_items.h"

namespace XInstall {

// The _PROPS form is for the classes that declare a DescribeProperties of their own;
// TXUIAppCollection and TXUndo declare none.
X_DEFINE_CLASS_PROPS(TXUIDesignObject)
X_DEFINE_CLASS_PROPS(TXUIAppItem)
X_DEFINE_CLASS(TXUIAppCollection)
X_DEFINE_CLASS_PROPS(TXCustomUI)
X_DEFINE_CLASS(TXUndo)
X_DEFINE_CLASS_PROPS(TXInstall)

TXUIDesignObject::~TXUIDesignObject() {
    if (topImage_)
        topImage_->Free();
}

void TXUIDesignObject::DescribeProperties(host::PropertyList& list) {
    using C = TXUIDesignObject;
    AddField(list, "TopColor1", &C::TopColor1);
    AddField(list, "TopColor2", &C::TopColor2);
    AddField(list, "FontColor", &C::FontColor);
    AddField(list, "ShadowColor", &C::ShadowColor);
    list.Add("TopImage", &C::TopImage);
}

void TXUIDesignObject::Initialize() {
    TXBasePersistent::Initialize();
    // Created here and not in the constructor, which is why the destructor tests the pointer
    // before freeing it.
    topImage_ = host::Construct<TXImageObject>();
}

void TXUIDesignObject::Clear() {
    TXBasePersistent::Clear();
    TopColor1 = TopColor2 = FontColor = ShadowColor = 0;
    topImage_->Clear();
}

bool TXUIDesignObject::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXUIDesignObject*>(source)) {
        TopColor1 = other->TopColor1;
        TopColor2 = other->TopColor2;
        FontColor = other->FontColor;
        ShadowColor = other->ShadowColor;
        // Copies into the image object this design already owns; taking over the pointer would
        // make both destructors free the same image.
        topImage_->Assign(other->topImage_);
        return true;
    }
    return TXBasePersistent::AssignFrom(source);
}

TXUIAppItem::~TXUIAppItem() {
    // The casts give the three pointers one common type, which a braced list in a range for needs.
    for (host::Object* owned :
         {static_cast<host::Object*>(titleExtension_), static_cast<host::Object*>(uiInfo_),
          static_cast<host::Object*>(cleanFolders_)})
        if (owned)
            owned->Free();
}

void TXUIAppItem::DescribeProperties(host::PropertyList& list) {
    using C = TXUIAppItem;
    AddField(list, "optSaveLog", &C::optSaveLog);
    AddField(list, "optCleanFolders", &C::optCleanFolders);
    AddField(list, "optRequired", &C::optRequired);
    AddField(list, "optShowComponentsTitle", &C::optShowComponentsTitle);
    AddField(list, "AppIdx", &C::AppIdx);
    AddField(list, "LogIdx", &C::LogIdx);
    AddField(list, "Title", &C::Title);
    AddField(list, "LogTitle", &C::LogTitle);
    AddField(list, "Icon", &C::Icon);
    AddField(list, "Version", &C::Version);
    AddField(list, "Mutex", &C::Mutex);
    AddField(list, "MutexTitle", &C::MutexTitle);
    AddField(list, "WndTitle", &C::WndTitle);
    AddField(list, "Folder", &C::Folder);
    // Repeats the member's initialiser in the header, so the two must be changed together.
    AddField(list, "LaunchOperation", &C::LaunchOperation).defaultValue = QStringLiteral("open");
    AddField(list, "Launch", &C::Launch);
    AddField(list, "LaunchParams", &C::LaunchParams);
    AddField(list, "UIExe", &C::UIExe);
    AddField(list, "UILog", &C::UILog);
    list.Add("CleanFolders", &C::CleanFolders);
    list.Add("UIInfo", &C::UIInfo);
    list.Add("TitleExtension", &C::TitleExtension);
}

void TXUIAppItem::Initialize() {
    TXBaseCollectionItem::Initialize();
    cleanFolders_ = host::Construct<host::StringList>();
    // The collections get this item as their owner, yet freeing them remains the job of this
    // item's destructor.
    uiInfo_ = host::Construct<TXStringCollection>(this);
    titleExtension_ = host::Construct<TXStringCollection>(this);
}

void TXUIAppItem::ExpandMacros() {
    // The expanded text replaces the original, so a second call works on text that is already
    // expanded. Titles, Version and LaunchOperation are left as written.
    for (QString* text : {&Mutex, &Folder, &Launch, &LaunchParams, &UIExe, &UILog})
        ExpandInPlace(*text);
    for (QString& line : cleanFolders_->Lines)
        ExpandInPlace(line);
}

QString TXUIAppItem::TitleExtensionText(int32_t lgID) const {
    // The item's own language goes in as the second choice after lgID. A negative index means that
    // no entry fits, and the caller gets an empty string.
    const int i = FindLocalizedIndex(titleExtension_, lgID, GetLgID());
    return i < 0 ? QString() : titleExtension_->Items(i)->s();
}

QString TXUIAppItem::UIInfoText(const QString& name, int32_t lgID) const {
    const int i = FindNamedLocalizedIndex(uiInfo_, name, lgID, GetLgID());
    return i < 0 ? QString() : uiInfo_->Items(i)->s();
}

bool TXUIAppItem::AssignFrom(host::Persistent* source) {
    if (auto* other = dynamic_cast<TXUIAppItem*>(source)) {
        optSaveLog = other->optSaveLog;
        optCleanFolders = other->optCleanFolders;
        optRequired = other->optRequired;
        optShowComponentsTitle = other->optShowComponentsTitle;
        AppIdx = other->AppIdx;
        LogIdx = other->LogIdx;
        Title = other->Title;
        LogTitle = other->LogTitle;
        Icon = other->Icon;
        Version = other->Version;
        Mutex = other->Mutex;
        MutexTitle = other->MutexTitle;
        WndTitle = other->WndTitle;
        Folder = other->Folder;
        LaunchOperation = other->LaunchOperation;
        Launch = other->Launch;
        LaunchParams = other->LaunchParams;
        UIExe = other->UIExe;
        UILog = other->UILog;
        // Copies the lines, not the list pointer, so expanding macros in one item leaves the
        // other's folders alone.
        cleanFolders_->Lines = other->cleanFolders_->Lines;
        uiInfo_->Assign(other->uiInfo_);
        titleExtension_->Assign(other->titleExtension_);
    }
    return TXBaseCollectionItem::AssignFrom(source);
}

TXCustomUI::~TXCustomUI() {
    items_.Clear();
    if (appItems_)
        appItems_->Free();
    if (design_)
        design_->Free();
}

void TXCustomUI::DescribeProperties(host::PropertyList& list) {
    using C = TXCustomUI;
    list.Add("Design", &C::Design);
    list.Add("AppItems", &C::AppItems);
    AddField(list, "optAdminRequired", &C::optAdminRequired);
    AddField(list, "optSilent", &C::optSilent);
    AddField(list, "optRestart", &C::optRestart);
}

void TXCustomUI::Initialize() {
    TXBaseObject::Initialize();
    design_ = host::Construct<TXUIDesignObject>();
    appItems_ = host::Construct<TXUIAppCollection>(this);
}

void TXCustomUI::Clear() {
    TXBaseObject::Clear();
    optAdminRequired = optSilent = optRestart = false;
    design_->Clear();
    appItems_->Clear();
    items_.Clear();
}

bool TXCustomUI::DataStored() const {
    // The flag lives in the banner picture alone; this object keeps no copy that could get out of
    // step with it.
    return design_->TopImage()->DataStored();
}

void TXCustomUI::SetDataStored(bool value) {
    design_->TopImage()->SetDataStored(value);
}

bool TXCustomUI::AssignFrom(host::Persistent* source) {
    auto* other = dynamic_cast<TXCustomUI*>(source);
    // Assigning an object to itself must skip this block: items_.Clear() would free the very items
    // that AddCopies is about to read.
    if (other && other != this) {
        optAdminRequired = other->optAdminRequired;
        optSilent = other->optSilent;
        optRestart = other->optRestart;
        design_->Assign(other->design_);
        appItems_->Assign(other->appItems_);
        items_.Clear();
        items_.AddCopies(&other->items_);
    }
    return TXBaseObject::AssignFrom(source);
}

TXInstall::~TXInstall() {
    // The base destructor frees the items after this body has run, so the views let go of them
    // first.
    for (TXUIItemList* view :
         {&textItems_, &componentItems_, &searchItems_, &upgradeItems_, &installItems_})
        view->Clear();
    if (lgIDs_)
        lgIDs_->Free();
}

void TXInstall::DescribeProperties(host::PropertyList& list) {
    using C = TXInstall;
    list.Add("LgIDs", &C::LgIDs);
    AddField(list, "Title", &C::Title);
    AddField(list, "UpdateTitle", &C::UpdateTitle);
    AddField(list, "DefaultFolderName", &C::DefaultFolderName);
    AddField(list, "DefaultGroupName", &C::DefaultGroupName);
    AddField(list, "DefaultFolderExt", &C::DefaultFolderExt);
    AddField(list, "UIExt", &C::UIExt);
    AddField(list, "optShowApps", &C::optShowApps);
    AddField(list, "optAppDemo", &C::optAppDemo);
    AddField(list, "optAppUpdate", &C::optAppUpdate);
    AddField(list, "optAppAddOn", &C::optAppAddOn);
    AddField(list, "optShowCreateDesktopShortcut", &C::optShowCreateDesktopShortcut);
}

void TXInstall::Initialize() {
    TXCustomUI::Initialize();
    lgIDs_ = host::Construct<TXLocaleIDStringList>();
}

void TXInstall::Clear() {
    // The views point into Items, which the base frees.
    for (TXUIItemList* view :
         {&textItems_, &componentItems_, &searchItems_, &upgradeItems_, &installItems_})
        view->Clear();
    TXCustomUI::Clear();
    lgIDs_->Lines.clear();
    Title.clear();
    UpdateTitle.clear();
    DefaultFolderName.clear();
    DefaultGroupName.clear();
    DefaultFolderExt.clear();
    UIExt.clear();
    optShowApps = optAppDemo = optAppUpdate = optAppAddOn = false;
    // The one option that resets to true, matching its initialiser in the header.
    optShowCreateDesktopShortcut = true;
}

void TXInstall::Assign(host::Persistent* source) {
    TXCustomUI::Assign(source);
    // Runs last because the views can be rebuilt only once the new items are in place.
    Prepare();
}

bool TXInstall::AssignFrom(host::Persistent* source) {
    auto* other = dynamic_cast<TXInstall*>(source);
    if (other && other != this) {
        // The base's AssignFrom, called at the end, frees the items these views point to, so they
        // are emptied before that.
        for (TXUIItemList* view :
             {&textItems_, &componentItems_, &searchItems_, &upgradeItems_, &installItems_})
            view->Clear();
        lgIDs_->Assign(other->lgIDs_);
        Title = other->Title;
        UpdateTitle = other->UpdateTitle;
        DefaultFolderName = other->DefaultFolderName;
        DefaultGroupName = other->DefaultGroupName;
        DefaultFolderExt = other->DefaultFolderExt;
        UIExt = other->UIExt;
        optShowApps = other->optShowApps;
        optAppDemo = other->optAppDemo;
        optAppUpdate = other->optAppUpdate;
        optAppAddOn = other->optAppAddOn;
        optShowCreateDesktopShortcut = other->optShowCreateDesktopShortcut;
    }
    return TXCustomUI::AssignFrom(source);
}

void TXInstall::Prepare() {
    // Emptied first so that a repeated call doesn't list an item twice. Each view then keeps the
    // items in file order.
    for (TXUIItemList* view :
         {&textItems_, &componentItems_, &searchItems_, &upgradeItems_, &installItems_})
        view->Clear();
    const TXUIItemList& items = Items();
    for (int i = 0; i < items.Count(); ++i) {
        TXUICustomItem* item = items.Items(i);
        switch (item->Section) {
        case isText:
            textItems_.Add(item);
            break;
        case isComponent:
            componentItems_.Add(item);
            break;
        case isSearch:
            searchItems_.Add(item);
            break;
        case isUpgrade:
            upgradeItems_.Add(item);
            break;
        // Any section without a case of its own ends up here, so no item is missing from the
        // views.
        default:
            installItems_.Add(item);
        }
    }
    // Needs the finished text view, hence a second loop. ContentText is overwritten even when no
    // text is found, and then becomes empty. For a text file of language 0 the result depends on
    // the run's language, so a later change of that language calls for another Prepare.
    for (int i = 0; i < installItems_.Count(); ++i)
        if (auto* textFile = dynamic_cast<TXUITextFileItem*>(installItems_.Items(i)))
            textFile->ContentText = FindText(textFile->GetLgID(), textFile->TextName);
}

QString TXInstall::FindText(int32_t lgID, const QString& textName) const {
    const int32_t runLanguage = InstallRunState().LanguageID;
    for (int i = 0; i < textItems_.Count(); ++i) {
        auto* text = dynamic_cast<TXUITextItem*>(textItems_.Items(i));
        // Skips items of the text section that are not text items as well as those with another
        // name.
        if (!text || text->TextName != textName)
            continue;
        const int32_t itemLgID = text->GetLgID();
        // The first fit in file order wins, not the closest one. With texts for 1031, 0 and 1033
        // in that order, asking for 1033 returns the text of language 0, so a neutral text belongs
        // after the specific ones.
        if (itemLgID == lgID || itemLgID == 0 || (lgID == 0 && itemLgID == runLanguage))
            return text->Text;
    }
    return {};
}

QString TXInstall::taggedText(const QString& tag) const {
    const TXInstallRunState& state = InstallRunState();
    QString suffix;
    // Joins the numbers of the chosen applications in the order of AppItems: with AppIdx 1 and 2
    // both chosen, the suffix is "1_2" and the readme is looked up as "readme1_2".
    for (int i = 0; i < AppItems()->Count(); ++i) {
        const uint8_t appIdx = AppItems()->Items(i)->AppIdx;
        if (!state.SelectedComponents.test(appIdx))
            continue;
        if (i == 0)
            suffix = QString::number(appIdx);
        else
            suffix += QLatin1Char('_') + QString::number(appIdx);
    }
    const QString text = FindText(state.LanguageID, tag + suffix);
    // An empty text counts as not found, so a combined entry left blank also falls back to the
    // plain tag.
    return text.isEmpty() ? FindText(state.LanguageID, tag) : text;
}

} // namespace XInstall
