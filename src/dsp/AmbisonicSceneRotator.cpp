/*
 * Rotates an ambisonic scene by the yaw, pitch and roll parameters, on the audio thread. Each
 * block, processBlock calls updateProcessMatrix, which compares the parameters and both layouts
 * with a cache. Only on a change does it build a first-order 3x3 rotation, derive the degree 2 and
 * 3 blocks from it by recursion through calcBlock and its helpers, and write them all into one
 * block-diagonal processMatrix. The block is then multiplied through that matrix into workBuffer
 * and copied back, with channel 0 left as it is. Input and output orders are read from the state
 * provider once, in the constructor.
 */
#include "dsp/AmbisonicSceneRotator.h"

#include "dsp/SHEval.h"
#include "state/IProcessorStateProvider.h"
#include "state/ParameterIds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace brisel
{
namespace
{
// An ambisonic output keeps its own order; any other output is taken at the input's order.
int orderOfOutput(SpeakerLayout::ID output, int inputOrder)
{
    return SpeakerLayout::isAmbisonic(output) ? SpeakerLayout::getNumAmbisonicOrder(output) : inputOrder;
}

// A negative order gives zero channels instead of being passed to getChannelCountForOrder.
int channelCountOf(int order)
{
    return order < 0 ? 0 : static_cast<int>(getChannelCountForOrder(order));
}

// True only for the channel counts of the first-, second- and third-order layouts, so
// isBusesLayoutSupported accepts nothing else.
bool isRotatableChannelCount(int channels)
{
    for (const auto id :
         {SpeakerLayout::ambisonic1st, SpeakerLayout::ambisonic2nd, SpeakerLayout::ambisonic3rd})
        if (SpeakerLayout::getNumChannels(id) == channels)
            return true;
    return false;
}

/** 3 x 3 product in single precision. */
std::array<float, 9> multiply(const std::array<float, 9>& a, const std::array<float, 9>& b)
{
    // Row-major: entry (row, column) sits at row * 3 + column. The result starts at zero because
    // the inner loop accumulates into it.
    std::array<float, 9> result{};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            for (int k = 0; k < 3; ++k)
                result[static_cast<std::size_t>(row * 3 + column)] +=
                    a[static_cast<std::size_t>(row * 3 + k)] * b[static_cast<std::size_t>(k * 3 + column)];
    return result;
}
} // namespace

AmbisonicSceneRotator::AmbisonicSceneRotator(const IProcessorStateProvider& stateProvider)
    : provider(stateProvider), inputOrder(SpeakerLayout::getNumAmbisonicOrder(
                                   stateProvider.getCurrentChannelConfig(SpeakerLayout::input))),
      outputOrder(orderOfOutput(stateProvider.getCurrentChannelConfig(SpeakerLayout::output), inputOrder))
{
}

// Returns true when nothing is cached yet or when any angle or layout differs. The cache is
// overwritten at once, so a second call with the same values returns false. The comparison is
// exact, so any change in an angle, however small, causes a rebuild.
bool AmbisonicSceneRotator::updateParameterCache()
{
    const float newYaw = provider.getRangedParameterValue(ParameterIds::panner3DYaw);
    const float newPitch = provider.getRangedParameterValue(ParameterIds::panner3DPitch);
    const float newRoll = provider.getRangedParameterValue(ParameterIds::panner3DRoll);
    const auto newInput = provider.getCurrentChannelConfig(SpeakerLayout::input);
    const auto newOutput = provider.getCurrentChannelConfig(SpeakerLayout::output);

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
    using Approx = juce::dsp::FastMathApproximations;
    // Sines and cosines come from juce's fast approximations in single precision. They are widened
    // to double only when copied into rotation.
    const float cy = Approx::cos(yaw), sy = Approx::sin(yaw);
    const float cp = Approx::cos(pitch), sp = Approx::sin(pitch);
    const float cr = Approx::cos(roll), sr = Approx::sin(roll);

    // Rows and columns Y (left), Z (up), X (front); yaw acts first, roll last.
    const std::array<float, 9> yawMatrix{cy, 0.0f, -sy, 0.0f, 1.0f, 0.0f, sy, 0.0f, cy};
    // Each matrix rotates in one plane of the Y, Z, X axes: yaw mixes Y with X, pitch mixes Z with
    // X, and roll mixes Y with Z.
    const std::array<float, 9> pitchMatrix{1.0f, 0.0f, 0.0f, 0.0f, cp, sp, 0.0f, -sp, cp};
    const std::array<float, 9> rollMatrix{cr, -sr, 0.0f, sr, cr, 0.0f, 0.0f, 0.0f, 1.0f};
    // The product is roll * pitch * yaw, so on a column vector yaw acts first. The copy converts
    // each entry into rotation's double storage, which the higher-degree blocks read.
    const auto product = multiply(rollMatrix, multiply(pitchMatrix, yawMatrix));
    std::copy(product.begin(), product.end(), rotation.begin());
}

// Does nothing unless the cache reports a change. Otherwise it places 1 for channel 0 and the
// first-order rotation at channels 1 to 3, and adds the degree 2 and 3 blocks unless both orders
// are 1. Every entry off these blocks stays zero from the fill.
void AmbisonicSceneRotator::updateProcessMatrix()
{
    if (!updateParameterCache())
        return;

    computeFirstOrderRotation();
    processMatrix.fill(0.0f);
    processMatrix[0] = 1.0f;
    storeBlock(1, rotation.data());

    // Any order above 1 on either side builds both higher blocks, so degree 3 is computed for a
    // second-order pair too.
    if (inputOrder == 1 && outputOrder == 1)
        return;

    // Degree 2 is built from degree 1 twice, and degree 3 from degree 1 and the new degree 2, so
    // these calls must run in this order.
    const BlockView first{rotation.data(), 1};
    calcBlock(2, first, first, degree2Block.data());
    storeBlock(2, degree2Block.data());
    calcBlock(3, first, BlockView{degree2Block.data(), 2}, degree3Block.data());
    storeBlock(3, degree3Block.data());
}

// Writes the (2l + 1)-square block of degree l at diagonal offset l * l. For l = 2, its 5 x 5
// entries land in rows and columns 4 through 8.
void AmbisonicSceneRotator::storeBlock(int l, const double* block)
{
    const int size = 2 * l + 1;
    const int offset = l * l; // ACN of (l, -l)
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column)
            processMatrix[static_cast<std::size_t>((offset + row) * maxChannels + offset + column)] =
                static_cast<float>(block[row * size + column]);
}

// In the recursion's basic term, i picks a row of the first-order block and a picks a row of the
// previous block. A column b at either edge, ±l, combines two entries from the previous block's
// outermost columns; any other b is first(i, 0) times previous(a, b).
double AmbisonicSceneRotator::calcP(int i, int l, int a, int b, const BlockView& first,
                                    const BlockView& previous)
{
    if (b == l)
        return first(i, 1) * previous(a, l - 1) - first(i, -1) * previous(a, -l + 1);
    if (b == -l)
        return first(i, 1) * previous(a, -l + 1) + first(i, -1) * previous(a, l - 1);
    return first(i, 0) * previous(a, b);
}

double AmbisonicSceneRotator::calcU(int l, int m, int n, const BlockView& first, const BlockView& previous)
{
    return calcP(0, l, m, n, first, previous);
}

// For m = 0 both P terms are added. For any other m, terms from neighbouring rows are paired; only
// at |m| = 1 does the first term take a sqrt(2) factor and the second term drop out through (1 -
// delta).
double AmbisonicSceneRotator::calcV(int l, int m, int n, const BlockView& first, const BlockView& previous)
{
    if (m == 0)
        return calcP(1, l, 1, n, first, previous) + calcP(-1, l, -1, n, first, previous);
    if (m > 0)
    {
        const double delta = m == 1 ? 1.0 : 0.0;
        return calcP(1, l, m - 1, n, first, previous) * std::sqrt(1.0 + delta) -
               calcP(-1, l, -m + 1, n, first, previous) * (1.0 - delta);
    }
    const double delta = m == -1 ? 1.0 : 0.0;
    return calcP(1, l, m + 1, n, first, previous) * (1.0 - delta) +
           calcP(-1, l, -m - 1, n, first, previous) * std::sqrt(1.0 + delta);
}

// Reached only where w is non-zero, that is m != 0 and |m| <= l - 2. It reads rows ±(|m| + 1),
// which therefore stay within the previous block.
double AmbisonicSceneRotator::calcW(int l, int m, int n, const BlockView& first, const BlockView& previous)
{
    if (m > 0)
        return calcP(1, l, m + 1, n, first, previous) + calcP(-1, l, -m - 1, n, first, previous);
    return calcP(1, l, m - 1, n, first, previous) - calcP(-1, l, -m + 1, n, first, previous);
}

// Fills out row-major, with row m + l and column n + l. The denominator is (l + n)(l - n) inside
// and 2l(2l - 1) at the edges, where the first form would be zero. For l = 2: n = 1 gives 3, and n
// = ±2 gives 12.
void AmbisonicSceneRotator::calcBlock(int l, const BlockView& first, const BlockView& previous, double* out)
{
    const int size = 2 * l + 1;
    for (int m = -l; m <= l; ++m)
    {
        const int absM = std::abs(m);
        const double deltaM0 = m == 0 ? 1.0 : 0.0;
        for (int n = -l; n <= l; ++n)
        {
            const double denominator = std::abs(n) == l ? 2.0 * l * (2.0 * l - 1.0) : double(l + n) * (l - n);
            // At m = ±l, u is 0. Its term would need row ±l, which the previous block of degree l
            // - 1 lacks. The factor (1 - 2 delta) turns v negative at m = 0.
            const double u = std::sqrt(double(l + m) * (l - m) / denominator);
            const double v = 0.5 * std::sqrt((1.0 + deltaM0) * (l + absM - 1.0) * (l + absM) / denominator) *
                             (1.0 - 2.0 * deltaM0);
            const double w = -0.5 * std::sqrt((l - absM - 1.0) * (l - absM) / denominator) * (1.0 - deltaM0);

            // A zero coefficient's term would index past the previous block: leave it out.
            double value = 0.0;
            if (u != 0.0)
                value += u * calcU(l, m, n, first, previous);
            if (v != 0.0)
                value += v * calcV(l, m, n, first, previous);
            if (w != 0.0)
                value += w * calcW(l, m, n, first, previous);
            out[(m + l) * size + n + l] = value;
        }
    }
}

// Sized for the larger channel count of the two orders, which were fixed in the constructor.
void AmbisonicSceneRotator::prepareToPlay(double, int maximumBlockSize)
{
    workBuffer.setSize(std::max(channelCountOf(inputOrder), channelCountOf(outputOrder)), maximumBlockSize);
}

void AmbisonicSceneRotator::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    // Both counts are limited to what every buffer, the bus and the matrix can hold.
    const int n = std::min(buffer.getNumSamples(), workBuffer.getNumSamples());
    const int channels = std::min(
        {getTotalNumOutputChannels(), buffer.getNumChannels(), workBuffer.getNumChannels(), maxChannels});

    // The matrix is refreshed at the start of each block, before any sample is read.
    updateProcessMatrix();

    // Channel 0 is skipped, because its gain is 1 and it passes through in place. Each output
    // channel j sums the inputs i times processMatrix[j][i], and zero gains are skipped, so only
    // the diagonal blocks cost work.
    workBuffer.clear();
    for (int j = 1; j < channels; ++j)
        for (int i = 1; i < channels; ++i)
            if (const float gain = processMatrix[static_cast<std::size_t>(j * maxChannels + i)]; gain != 0.0f)
                juce::FloatVectorOperations::addWithMultiply(workBuffer.getWritePointer(j),
                                                             buffer.getReadPointer(i), gain, n);

    // The results are copied back only after every sum is done, because each output reads several
    // inputs from the same buffer.
    for (int j = 1; j < channels; ++j)
        buffer.copyFrom(j, 0, workBuffer, j, 0, n);
}

// Accepts a layout only when both input and output have a first-, second- or third-order channel
// count; the two need not match.
bool AmbisonicSceneRotator::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    return isRotatableChannelCount(layouts.getMainInputChannels()) &&
           isRotatableChannelCount(layouts.getMainOutputChannels());
}

} // namespace brisel
