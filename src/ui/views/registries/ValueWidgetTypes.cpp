#include "ui/views/registries/ValueWidgetTypes.h"

#include "shared/ParameterIds.h"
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
    return [arguments = std::make_tuple(&args...)]
    {
        return blueprint::ViewManager::withLayoutNode(
            std::apply([](auto*... a) { return std::make_unique<ViewType>(*a...); }, arguments));
    };
}

const SpeakerLayout::IOType inputSide = SpeakerLayout::input;
const SpeakerLayout::IOType outputSide = SpeakerLayout::output;
const bool gainPlot = false;
const bool eqPlot = true;
} // namespace

void registerValueWidgetTypes(blueprint::ViewManager& viewManager, IProcessorStateController& controller,
                              IPreferredChannelConfigProvider& channelConfigs)
{
    viewManager.registerViewType("KnobView", makeFactory<KnobView>(controller));
    viewManager.registerViewType("AzimuthKnobView", makeFactory<AzimuthKnobView>(controller));
    viewManager.registerViewType("ElevationKnobView", makeFactory<ElevationKnobView>(controller));
    viewManager.registerViewType("RadiusKnobView", makeFactory<RadiusKnobView>(controller));
    viewManager.registerViewType("GenericLabelView", makeFactory<GenericLabelView>(controller));
    viewManager.registerViewType("RadianLabelView", makeFactory<RadianLabelView>(controller));
    viewManager.registerViewType("ScaleLabelView", makeFactory<ScaleLabelView>(controller));
    viewManager.registerViewType("AzimuthLabelView", makeFactory<AzimuthLabelView>(controller));
    viewManager.registerViewType("ElevationLabelView", makeFactory<ElevationLabelView>(controller));
    viewManager.registerViewType("RadiusLabelView", makeFactory<RadiusLabelView>(controller));

    viewManager.registerViewType("InputChannelConfigSelect",
                                 makeFactory<ChannelConfigSelect>(controller, channelConfigs, inputSide));
    viewManager.registerViewType("OutputChannelConfigSelect",
                                 makeFactory<ChannelConfigSelect>(controller, channelConfigs, outputSide));
    viewManager.registerViewType("DistanceGainAttSelectView",
                                 makeFactory<DistanceAttSelectView>(controller, ParameterIds::distanceGainAttCurve));
    viewManager.registerViewType("DistanceEqGainAttSelectView",
                                 makeFactory<DistanceAttSelectView>(controller, ParameterIds::distanceEqGainAttCurve));

    viewManager.registerViewType("TranscodingQualitySlider", makeFactory<TranscodingQualitySlider>(controller));
    viewManager.registerViewType("MasterGainSliderView", makeFactory<MasterGainSliderView>(controller));
    viewManager.registerViewType("ScaleLinkSwitch", makeFactory<ScaleLinkSwitch>(controller));
    viewManager.registerViewType("DistanceAttLinkSwitch",
                                 [&controller]
                                 {
                                     auto view = std::make_unique<DistanceAttLinkSwitch>(controller);
                                     view->setParamId(ParameterIds::distanceAttLink);
                                     return blueprint::ViewManager::withLayoutNode(std::move(view));
                                 });
    viewManager.registerViewType("DistanceGainAttPlotView", makeFactory<DistanceAttPlotView>(controller, gainPlot));
    viewManager.registerViewType("DistanceEqGainAttPlotView", makeFactory<DistanceAttPlotView>(controller, eqPlot));
}

} // namespace brisel
