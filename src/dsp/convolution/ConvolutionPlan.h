#pragma once
// How a zero-latency convolution splits its responses into partitions: a head of short partitions,
// transformed on every call, then levels of ever longer partitions whose transforms run a whole
// partition later and are spread evenly over the calls in between. Short partitions keep the latency
// at zero; long ones make the tail cheap (W. G. Gardner, "Efficient convolution without input-output
// delay", JAES 43(3), 1995). Which split is cheapest comes from a cost model searched exhaustively
// (G. Garcia, "Optimal filter partition for efficient convolution with short input/output delay",
// AES 113th Convention, 2002); each level is uniformly partitioned with a frequency-domain delay line
// (F. Wefers, "Partitioned convolution algorithms for real-time auralization", RWTH Aachen, 2015).
// A pure value; any thread.

#include <vector>

namespace brisel
{

struct ConvolutionPlan
{
    /** A uniformly partitioned stretch of every response. The head is level 0; each later level starts
        where the one before it ends. */
    struct Level
    {
        /** Samples per partition, a power of two; the level transforms its input every hop samples. */
        int hop = 0;
        int numPartitions = 0;
        /** First response sample the level covers. */
        int firstTap = 0;
        /** Samples after each hop boundary within which the level's new output must be complete (the
            part that needs the newest input); the rest of its work, on older input, is done in the
            remaining hop - criticalSamples samples ahead of time. A multiple of the head's hop, at most
            hop; unused by the head. */
        int criticalSamples = 0;

        int getEndTap() const noexcept { return firstTap + hop * numPartitions; }
        bool operator==(const Level& other) const noexcept;
    };

    std::vector<Level> levels;

    /** The head's partition for a largest call of maximumBlockSize samples (>= 1): the block rounded up
        to a power of two, from 32 to 1024, so that one call costs one transform and calls much
        shorter than the largest stay cheap. */
    static int chooseHeadHop(int maximumBlockSize);

    /** The cheapest plan, by the cost model, for responses of responseLength samples (>= 1) from
        numInputs inputs to numOutputs outputs (>= 1 each), processed in calls of at most
        maximumBlockSize samples. Every later level starts at least hop + criticalSamples samples into
        the response, so its output is ready in time. */
    static ConvolutionPlan choose(int responseLength, int maximumBlockSize, int numInputs, int numOutputs);

    /** Relative cost of transforming one pair of signals of size samples there and back. */
    static double transformCost(int size);
    /** Relative cost of adding numTerms products of half spectra of numBins bins. */
    static double productCost(int numBins, int numTerms);
};

} // namespace brisel
