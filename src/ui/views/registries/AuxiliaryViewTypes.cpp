#include "ui/views/registries/AuxiliaryViewTypes.h"

#include "ui/views/panels/AboutBGView.h"
#include "ui/views/panels/AboutTextView.h"
#include "ui/views/panels/BackgroundImageView.h"
#include "ui/views/panels/ModalView.h"
#include "ui/views/panels/ProductLogo.h"
#include "ui/views/widgets/AdvancedModeSwitch.h"
#include "ui/views/widgets/DarkModeSwitch.h"
#include "ui/views/widgets/HelpButton.h"
#include "ui/views/widgets/LevelMeterView.h"

namespace brisel
{

namespace
{
template <typename ViewType, typename... Args>
void registerType(blueprint::ViewManager& viewManager, const char* name, Args... args)
{
    viewManager.registerViewType(
        name,
        [args...] { return blueprint::ViewManager::withLayoutNode(std::make_unique<ViewType>(args...)); });
}
} // namespace

void registerAuxiliaryViewTypes(blueprint::ViewManager& viewManager, const AuxiliaryViewSources& sources)
{
    auto* levels = &sources.levels;
    auto configTree = std::ref(sources.configTree);
    registerType<LevelMeterView>(viewManager, "InputLevelMeterView", levels, SpeakerLayout::input);
    registerType<LevelMeterView>(viewManager, "OutputLevelMeterView", levels, SpeakerLayout::output);
    registerType<BackgroundImageView>(viewManager, "BackgroundImageView", configTree);
    registerType<ModalView>(viewManager, "ModalView", std::cref(sources.configTree), sources.glContext);
    registerType<AdvancedModeSwitch>(viewManager, "AdvancedModeSwitch", configTree);
    registerType<AboutBGView>(viewManager, "AboutBGView");
    registerType<AboutTextView>(viewManager, "AboutTextView");
    registerType<DarkModeSwitch>(viewManager, "DarkModeSwitch", configTree);
    registerType<HelpButton>(viewManager, "HelpButton");
    registerType<ProductLogo>(viewManager, "ProductLogo");
}

} // namespace brisel
