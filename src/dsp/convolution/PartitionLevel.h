#pragma once
// One level of a partitioned convolution: a stretch of every response cut into partitions of one size,
// overlap-save in the frequency domain. It keeps the spectra of each input's latest windows (the
// frequency-domain delay line), so that one transform per input and window serves every partition and
// every output, and it sums the products per output before one inverse transform per output pair.
// The sum for a window splits into the newest window's products and the older windows' products; the
// latter can be summed ahead, before the newest window is complete.
// Owned by the convolver: construction on a preparing thread (it allocates), everything else on the
// thread that processes, never allocating.

#include "dsp/convolution/ConvolutionPlan.h"
#include "dsp/convolution/RealPairFft.h"

#include <algorithm>
#include <vector>

namespace brisel
{

class PartitionLevel
{
public:
    using Responses = std::vector<std::vector<float>>;

    /** responses[i * numOutputs + o]: from input i to output o; samples past a response's end count as
        zero. The level covers samples [level.firstTap, level.getEndTap()) of each. */
    PartitionLevel(const Responses& responses, int numInputs, int numOutputs, const ConvolutionPlan::Level& level);

    const ConvolutionPlan::Level& getLevel() const noexcept { return level; }
    /** Transform length: a window is 2 * hop samples, of which the last hop outputs are valid. */
    int getWindowSize() const noexcept { return fft.getSize(); }
    /** Bins of a half spectrum (see RealPairFft::getNumBins). */
    int getNumBins() const noexcept { return fft.getNumBins(); }
    /** Products in a sum of an output pair, the unit in which the sums can be split: for the newest
        window (sumNewest) and ahead of the next (sumAhead). */
    int getNumNewestTerms() const noexcept { return numInputs; }
    int getNumAheadTerms() const noexcept { return numInputs * (level.numPartitions - 1); }

    /** Forgets every window: all spectra and sums become zero. */
    void reset() noexcept;

    /** Moves on to the next window: it takes the oldest slot of the delay line, and the sums prepared
        ahead for it become its own. */
    void beginWindow() noexcept;

    /** Transforms the newest window of inputs 2 * pair and 2 * pair + 1 (the second only if it exists):
        a and b hold numValid <= getWindowSize() samples each, and the window is zero after them. */
    void transformInputPair(int pair, const float* a, const float* b, int numValid) noexcept;

    /** The sums of outputs 2 * pair and 2 * pair + 1 (if it exists) for the newest window: the part
        prepared ahead plus the newest window's spectra times the first partition; in pieces, the
        products [firstTerm, endTerm) of getNumNewestTerms(), the first piece starting from 0. */
    void sumNewest(int pair, int firstTerm, int endTerm) noexcept;

    /** The part of the next window's sums for outputs 2 * pair and 2 * pair + 1 that the windows up to
        the newest decide: their spectra times partitions 1 on; in pieces, the products [firstTerm,
        endTerm) of getNumAheadTerms(), the first piece starting from 0. */
    void sumAhead(int pair, int firstTerm, int endTerm) noexcept;

    /** Inverse of the sums of outputs 2 * pair and 2 * pair + 1 (if it exists; the second of a last,
        single output is silent). */
    void inverseOutputPair(int pair) noexcept;
    /** One output of the last inverted pair at the convolution's level, a window long; the valid
        samples are the last hop. */
    const float* getOutputWindow(int output) const noexcept;

    /** Heap bytes held. */
    std::size_t getWorkingMemoryBytes() const noexcept;

private:
    const SplitSpectrum& input(int input, int slot) const noexcept;
    const SplitSpectrumPair& responsesOf(int pair, int input, int partition) const noexcept;
    /** Which spectra meet which partitions for the newest window and for the work ahead of the next
        one; the same for every piece of a sum, so written once per window. */
    void listProducts() noexcept;
    void listProducts(int pair, int firstPartition, int endPartition, SpectrumProduct* terms) noexcept;
    int getNumOutputPairs() const noexcept { return (numOutputs + 1) / 2; }

    const ConvolutionPlan::Level level;
    const int numInputs, numOutputs;
    RealPairFft fft;
    std::vector<SplitSpectrumPair> responseSpectra; // [output pair][input][partition], scaled for the inverse
    std::vector<SplitSpectrum> delayLine;           // [input][slot]: spectra of the latest windows
    std::vector<SplitSpectrumPair> sums;            // [output pair]: for the newest window
    std::vector<SplitSpectrumPair> ahead;      // [output pair]: older windows' part of the newest window's sum
    std::vector<SplitSpectrumPair> nextAhead;  // [output pair]: the same for the next window
    std::vector<SpectrumProduct> newestTerms; // [output pair][input]
    std::vector<SpectrumProduct> aheadTerms;  // [output pair][input][partition 1 on]
    int newest = 0; // slot of the newest window
};

} // namespace brisel
