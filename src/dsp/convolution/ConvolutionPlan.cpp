#include "dsp/convolution/ConvolutionPlan.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <limits>
#include <optional>

namespace brisel
{
namespace
{
constexpr int smallestHeadHop = 32;
constexpr int largestHeadHop = 1024;
constexpr int largestHop = 1 << 16;
// Bounds of the search; more partitions than this in one level never pay.
constexpr int mostHeadPartitions = 64;
constexpr int mostLevelPartitions = 32;

int numPairs(int numSignals)
{
    return (numSignals + 1) / 2;
}

/** A level's work per hop: the part on the newest input, and the part on older input done ahead. */
struct LevelWork
{
    double critical = 0.0, ahead = 0.0;

    double perSample(int hop) const { return (critical + ahead) / hop; }
};

LevelWork levelWork(int hop, int numPartitions, int numInputs, int numOutputs)
{
    const auto bins = hop; // a half spectrum of a window of two hops
    const auto products = numInputs * numOutputs;
    return {(numPairs(numInputs) + numPairs(numOutputs)) * ConvolutionPlan::transformCost(2 * hop) +
                ConvolutionPlan::productCost(bins, products),
            ConvolutionPlan::productCost(bins, products * (numPartitions - 1))};
}

/** The critical work gets the share of the hop it has of the work, so that the load stays even; work
    ahead, if any, keeps at least one head hop. */
int criticalSamples(const LevelWork& work, int hop, int headHop)
{
    const auto share = work.critical / (work.critical + work.ahead);
    const auto samples = static_cast<int>(std::ceil(hop * share / headHop)) * headHop;
    return juce::jlimit(headHop, work.ahead > 0.0 ? hop - headHop : hop, samples);
}

class Search
{
public:
    Search(int length, int head, int inputs, int outputs)
        : responseLength(length), headHop(head), numInputs(inputs), numOutputs(outputs),
          memo(std::size_t(length / head + 1) * numHopSteps)
    {
    }

    struct Result
    {
        double cost = std::numeric_limits<double>::infinity();
        std::vector<ConvolutionPlan::Level> levels;
    };

    Result headAndTail()
    {
        Result best;
        const auto most = juce::jmin(mostHeadPartitions, (responseLength + headHop - 1) / headHop);
        for (int k = 1; k <= most; ++k)
        {
            const ConvolutionPlan::Level head{headHop, k, 0, headHop};
            consider(best, head, levelWork(headHop, k, numInputs, numOutputs).perSample(headHop));
        }
        return best;
    }

private:
    static constexpr int numHopSteps = 17;

    void consider(Result& best, const ConvolutionPlan::Level& level, double cost)
    {
        if (cost >= best.cost)
            return;
        const auto& rest = tail(level.getEndTap(), 2 * level.hop);
        if (cost + rest.cost < best.cost)
        {
            best.cost = cost + rest.cost;
            best.levels.assign(1, level);
            best.levels.insert(best.levels.end(), rest.levels.begin(), rest.levels.end());
        }
    }

    /** The cheapest levels covering the response from firstTap on, with hops of at least smallestHop. */
    const Result& tail(int firstTap, int smallestHop)
    {
        static const Result nothingLeft{0.0, {}};
        if (firstTap >= responseLength)
            return nothingLeft;

        auto& entry = memo[std::size_t(firstTap / headHop) * numHopSteps +
                           std::size_t(juce::jmin(numHopSteps - 1, int(std::log2(smallestHop / headHop))))];
        if (entry.has_value())
            return *entry;

        Result best;
        const auto remaining = responseLength - firstTap;
        for (auto hop = smallestHop; hop <= largestHop && hop / 2 < remaining; hop *= 2)
        {
            const auto most = juce::jmin(mostLevelPartitions, (remaining + hop - 1) / hop);
            for (int k = 1; k <= most; ++k)
            {
                const auto work = levelWork(hop, k, numInputs, numOutputs);
                const auto critical = criticalSamples(work, hop, headHop);
                if (firstTap >= hop + critical)
                    consider(best, {hop, k, firstTap, critical}, work.perSample(hop));
            }
        }
        entry = std::move(best);
        return *entry;
    }

    const int responseLength, headHop, numInputs, numOutputs;
    std::vector<std::optional<Result>> memo; // [firstTap / headHop][log2(smallestHop / headHop)]
};
} // namespace

bool ConvolutionPlan::Level::operator==(const Level& other) const noexcept
{
    return hop == other.hop && numPartitions == other.numPartitions && firstTap == other.firstTap &&
           criticalSamples == other.criticalSamples;
}

int ConvolutionPlan::chooseHeadHop(int maximumBlockSize)
{
    return juce::jlimit(smallestHeadHop, largestHeadHop, juce::nextPowerOfTwo(maximumBlockSize));
}

// In nanoseconds as measured on a 2-core AMD EPYC: FFTW's estimated complex transforms and the
// separation of the two half spectra; the products with 8-float vectors, between the baseline and the
// AVX2 rates. Only the ratios matter, and they are fixed so that every machine picks the same plan.
double ConvolutionPlan::transformCost(int size)
{
    return 0.066 * size * std::log2(double(size)) + 10.0 + 0.3 * (size / 2 + 1);
}

double ConvolutionPlan::productCost(int numBins, int numTerms)
{
    return 0.2 * numBins * numTerms;
}

ConvolutionPlan ConvolutionPlan::choose(int responseLength, int maximumBlockSize, int numInputs, int numOutputs)
{
    Search search(juce::jmax(1, responseLength), chooseHeadHop(maximumBlockSize), numInputs, numOutputs);
    return {search.headAndTail().levels};
}

} // namespace brisel
