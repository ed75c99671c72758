/*
 * Registers factories for every parameter-bound widget type. Most go through makeFactory, which
 * captures the addresses of its arguments and dereferences them on each call, so every view gets
 * the same controller, provider and the named constants below. The link switch uses its own lambda
 * so it can set a parameter id after construction.
 */
#include "ui/views/registries/ValueWidgetTypes.h"

#include "shared/ParameterIds.h"
#include "ui/views/registries/NativeViewTypes.h"
#include "ui/views/widgets/ChannelConfigSelect.h"
#include "ui/views/widgets/DistanceAttLinkSwitch.h"
#include "ui/views/widgets/DistanceAttPlotView.h"
#include "ui/views/widgets/DistanceAttSelectView.h"
#include "ui/views/widgets/KnobView.h"
#include "ui/views/widgets/MasterGainSliderView.h"
#include "ui/views/widgets/ParameterLabelViews.h"
#include "ui/views/widgets/ScaleLinkSwitch.h"
#include "ui/views/widgets/SphericalKnobViews.h"
#include "ui/views/widgets/SphericalLabelViews.h"
#include "ui/views/widgets/TranscodingQualitySlider.h"

#include <tuple>

namespace brisel
{

namespace
{
/** A factory that builds ViewType from the arguments, kept by reference: they outlive the views. */
template <typename ViewType, typename... Args>
blueprint::ViewManager::ViewFactory makeFactory(Args&&... args)
{
    // make_tuple(&args...) stores pointers, so every argument must be an lvalue that lives as long
    // as the views. That is why the sides and plot flags are named constants below rather than
    // literals.
    return [arguments = std::make_tuple(&args...)]
    {
        return blueprint::ViewManager::withLayoutNode(
            std::apply([](auto*... a) { return std::make_unique<ViewType>(*a...); }, arguments));
    };
}

// Namespace-scope constants give makeFactory addresses that stay valid for the whole program.
const SpeakerLayout::IOType inputSide = SpeakerLayout::input;
const SpeakerLayout::IOType outputSide = SpeakerLayout::output;
// DistanceAttPlotView gets false for the gain attenuation plot and true for the EQ one.
const bool gainPlot = false;
const bool eqPlot = true;
} // namespace

void registerValueWidgetTypes(blueprint::ViewManager& viewManager, IProcessorStateController& controller,
                              IPreferredChannelConfigProvider& channelConfigs)
{
    viewManager.registerViewType(viewtype::knob, makeFactory<KnobView>(controller));
    viewManager.registerViewType(viewtype::azimuthKnob, makeFactory<AzimuthKnobView>(controller));
    viewManager.registerViewType(viewtype::elevationKnob, makeFactory<ElevationKnobView>(controller));
    viewManager.registerViewType(viewtype::radiusKnob, makeFactory<RadiusKnobView>(controller));
    viewManager.registerViewType(viewtype::genericLabel, makeFactory<GenericLabelView>(controller));
    viewManager.registerViewType(viewtype::radianLabel, makeFactory<RadianLabelView>(controller));
    viewManager.registerViewType(viewtype::scaleLabel, makeFactory<ScaleLabelView>(controller));
    viewManager.registerViewType(viewtype::azimuthLabel, makeFactory<AzimuthLabelView>(controller));
    viewManager.registerViewType(viewtype::elevationLabel, makeFactory<ElevationLabelView>(controller));
    viewManager.registerViewType(viewtype::radiusLabel, makeFactory<RadiusLabelView>(controller));

    // The two selectors share the controller and the provider and differ only in the side.
    viewManager.registerViewType(viewtype::inputChannelConfigSelect,
                                 makeFactory<ChannelConfigSelect>(controller, channelConfigs, inputSide));
    viewManager.registerViewType(viewtype::outputChannelConfigSelect,
                                 makeFactory<ChannelConfigSelect>(controller, channelConfigs, outputSide));
    // ParameterIds members are passed by address too, so they must be objects of static lifetime.
    viewManager.registerViewType(
        viewtype::distanceGainAttSelect,
        makeFactory<DistanceAttSelectView>(controller, ParameterIds::distanceGainAttCurve));
    viewManager.registerViewType(
        viewtype::distanceEqGainAttSelect,
        makeFactory<DistanceAttSelectView>(controller, ParameterIds::distanceEqGainAttCurve));

    viewManager.registerViewType(viewtype::transcodingQualitySlider,
                                 makeFactory<TranscodingQualitySlider>(controller));
    viewManager.registerViewType(viewtype::masterGainSlider, makeFactory<MasterGainSliderView>(controller));
    viewManager.registerViewType(viewtype::scaleLinkSwitch, makeFactory<ScaleLinkSwitch>(controller));
    // Captures the controller by reference, so it too must outlive the views. The parameter id is
    // set on each new switch before the layout node wraps it.
    viewManager.registerViewType(viewtype::distanceAttLinkSwitch,
                                 [&controller]
                                 {
                                     auto view = std::make_unique<DistanceAttLinkSwitch>(controller);
                                     view->setParamId(ParameterIds::distanceAttLink);
                                     return blueprint::ViewManager::withLayoutNode(std::move(view));
                                 });
    viewManager.registerViewType(viewtype::distanceGainAttPlot,
                                 makeFactory<DistanceAttPlotView>(controller, gainPlot));
    viewManager.registerViewType(viewtype::distanceEqGainAttPlot,
                                 makeFactory<DistanceAttPlotView>(controller, eqPlot));
}

} // namespace brisel
