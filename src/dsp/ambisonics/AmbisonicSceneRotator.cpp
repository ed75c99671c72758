/*
 * Rotates the degree 1 to 3 components of an ambisonic scene by yaw, pitch and roll read from
 * parameters. On each block, updateProcessMatrix checks the cached angles and channel
 * configurations and, only when something has changed, rebuilds a block-diagonal matrix from the
 * degree 1 block, deriving the degree 2 and 3 blocks from it with calcBlock. processBlock then
 * mixes channels 1 and up through that matrix into a work buffer and copies them back, leaving
 * channel 0 untouched.
 */
#include "dsp/ambisonics/AmbisonicSceneRotator.h"

#include "dsp/ambisonics/RotationMatrices.h"
#include "dsp/ambisonics/SHEval.h"
#include "shared/IProcessorStateProvider.h"
#include "shared/ParameterIds.h"

#include <algorithm>

namespace brisel
{
namespace
{
// A non-ambisonic output keeps the input order.
int orderOfOutput(SpeakerLayout::ID output, int inputOrder)
{
    return SpeakerLayout::isAmbisonic(output) ? SpeakerLayout::getNumAmbisonicOrder(output) : inputOrder;
}

// A negative order gives no channels.
int channelCountOf(int order)
{
    return order < 0 ? 0 : static_cast<int>(getChannelCountForOrder(order));
}

// Only the channel counts of the first-, second- and third-order layouts are accepted, matching
// the three degrees the matrix holds.
bool isRotatableChannelCount(int channels)
{
    for (const auto id :
         {SpeakerLayout::ambisonic1st, SpeakerLayout::ambisonic2nd, SpeakerLayout::ambisonic3rd})
        if (SpeakerLayout::getNumChannels(id) == channels)
            return true;
    return false;
}

} // namespace

// Both orders are read once here, from the provider's current configurations.
AmbisonicSceneRotator::AmbisonicSceneRotator(const IProcessorStateProvider& stateProvider)
    : provider(stateProvider), yawParameter(stateProvider, ParameterIds::panner3DYaw),
      pitchParameter(stateProvider, ParameterIds::panner3DPitch),
      rollParameter(stateProvider, ParameterIds::panner3DRoll),
      inputOrder(
          SpeakerLayout::getNumAmbisonicOrder(stateProvider.getCurrentChannelConfig(SpeakerLayout::input))),
      outputOrder(orderOfOutput(stateProvider.getCurrentChannelConfig(SpeakerLayout::output), inputOrder))
{
}

bool AmbisonicSceneRotator::updateParameterCache()
{
    const float newYaw = yawParameter.get();
    const float newPitch = pitchParameter.get();
    const float newRoll = rollParameter.get();
    const auto newInput = provider.getCurrentChannelConfig(SpeakerLayout::input);
    const auto newOutput = provider.getCurrentChannelConfig(SpeakerLayout::output);

    // The first call always reports a change; later calls report one only when an angle or either
    // configuration differs from its cached value.
    if (isCacheValid && newYaw == yaw && newPitch == pitch && newRoll == roll && newInput == inputConfig &&
        newOutput == outputConfig)
        return false;

    isCacheValid = true;
    yaw = newYaw;
    pitch = newPitch;
    roll = newRoll;
    inputConfig = newInput;
    outputConfig = newOutput;
    return true;
}

void AmbisonicSceneRotator::computeFirstOrderRotation()
{
    const auto block = rotationmatrix::firstOrderBlock<juce::dsp::FastMathApproximations>(yaw, pitch, roll);
    std::copy(block.begin(), block.end(), rotation.begin());
}

void AmbisonicSceneRotator::updateProcessMatrix()
{
    if (!updateParameterCache())
        return;

    // Degree 0 (W) maps to itself with gain 1; every entry outside the diagonal blocks stays zero.
    computeFirstOrderRotation();
    processMatrix.fill(0.0f);
    processMatrix[0] = 1.0f;
    storeBlock(1, rotation.data());

    // First order on both sides needs only the degree 1 block; any other combination builds
    // degrees 2 and 3 as well.
    if (inputOrder == 1 && outputOrder == 1)
        return;

    const rotationmatrix::BlockView first{rotation.data(), 1};
    // Each higher degree's block is derived from the degree 1 block and the block of the degree
    // below it.
    rotationmatrix::calcBlock(2, first, first, degree2Block.data());
    storeBlock(2, degree2Block.data());
    rotationmatrix::calcBlock(3, first, rotationmatrix::BlockView{degree2Block.data(), 2},
                              degree3Block.data());
    storeBlock(3, degree3Block.data());
}

void AmbisonicSceneRotator::storeBlock(int l, const double* block)
{
    // Places the (2l + 1)-square block, stored row by row, on the diagonal starting at ACN l * l;
    // e.g. l = 2 fills rows and columns 4 to 8 of the maxChannels-wide matrix.
    const int size = 2 * l + 1;
    const int offset = l * l; // ACN of (l, -l)
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column)
            processMatrix[static_cast<std::size_t>((offset + row) * maxChannels + offset + column)] =
                static_cast<float>(block[row * size + column]);
}

void AmbisonicSceneRotator::prepareToPlay(double, int maximumBlockSize)
{
    // Large enough for the channel count of either side.
    workBuffer.setSize(std::max(channelCountOf(inputOrder), channelCountOf(outputOrder)), maximumBlockSize);
}

void AmbisonicSceneRotator::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int n = std::min(buffer.getNumSamples(), workBuffer.getNumSamples());
    const int channels = std::min(
        {getTotalNumOutputChannels(), buffer.getNumChannels(), workBuffer.getNumChannels(), maxChannels});

    updateProcessMatrix();

    workBuffer.clear();
    // Output channel j sums the input channels i through row j; channel 0 is never read or
    // written, so W passes through in place.
    for (int j = 1; j < channels; ++j)
        for (int i = 1; i < channels; ++i)
            if (const float gain = processMatrix[static_cast<std::size_t>(j * maxChannels + i)]; gain != 0.0f)
                juce::FloatVectorOperations::addWithMultiply(workBuffer.getWritePointer(j),
                                                             buffer.getReadPointer(i), gain, n);

    // Only channels 1 to channels - 1 are overwritten; any further buffer channels keep their
    // input.
    for (int j = 1; j < channels; ++j)
        buffer.copyFrom(j, 0, workBuffer, j, 0, n);
}

bool AmbisonicSceneRotator::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    return isRotatableChannelCount(layouts.getMainInputChannels()) &&
           isRotatableChannelCount(layouts.getMainOutputChannels());
}

} // namespace brisel
