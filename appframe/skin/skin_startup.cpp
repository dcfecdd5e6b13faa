/*
 * Pairs the start and stop functions of the picture and skin units for the start-up runner; the
 * list is built on the first call and shared afterwards.
 */
#include "appframe/skin/skin_startup.h"

#include "appframe/images/graphics_stock.h"
#include "appframe/images/image_containers.h"
#include "appframe/images/image_item_filer.h"
#include "appframe/images/resample.h"
#include "appframe/skin/form_skins.h"
#include "appframe/skin/interface_fonts.h"
#include "appframe/skin/skins_engine.h"
#include "appframe/skin/standard_skin_images.h"

namespace XLoom {

const QList<XCore::TXStartupStep>& SkinStartupSteps() {
    // The order carries dependencies: TXKWSkin takes the shared empty box while it is made, so the
    // containers stand before XLoom.Skin; TxskWinData hands its sets to KWSkin() while it is made
    // and passes over a null skin, so its step comes after XLoom.Skin.
    static const QList<XCore::TXStartupStep> steps{
        {"XMedia.Graphics.Stock", &XMedia::StartupGraphicsStock, &XMedia::ShutdownGraphicsStock},
        {"XMedia.Graphics.Filters", &XMedia::StartupGraphicsFilters,
         &XMedia::ShutdownGraphicsFilters},
        {"XMedia.Graphics.Containers", &XMedia::StartupImageContainers,
         &XMedia::ShutdownImageContainers},
        {"XMedia.Graphics.Filer", &XMedia::StartupImageItemFiler, &XMedia::ShutdownImageItemFiler},
        {"XLoom.Skin", &StartupSkin, &ShutdownSkin},
        {"XLoom.Skin.Data.Win", &StartupSkinWinData, &ShutdownSkinWinData},
        {"XLoom.VCL.Skins", &StartupSkinEngine, &ShutdownSkinEngine},
        {"XSkin", &StartupFormSkins, &ShutdownFormSkins},
        {"XSkinData", &StartupInterfaceFonts, &ShutdownInterfaceFonts},
    };
    return steps;
}

} // namespace XLoom
