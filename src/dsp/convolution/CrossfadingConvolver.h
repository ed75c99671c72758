#pragma once
// Convolves each of several streams with a response of its own and sums the results per output
// (stream s feeds output s % numOutputs), with no latency. A stream's response may be replaced before
// any call; that call then fades linearly from the old response's output to the new one's over its
// samples, which equals moving the response sample by sample from the old to the new one, so a filter
// that changes at every call sounds continuous.
//
// Uniformly partitioned overlap-save in the frequency domain, as MatrixConvolver: each stream's
// current partial partition is transformed on every call, the products of its response partitions are
// summed per output before one inverse transform per output (two while fading). The response
// partitions of a new response are transformed when it is set.
//
// prepare and reset belong to the thread that owns the convolver outside processing (prepare
// allocates); setResponse and process run on the audio thread: no allocation, no locks.

#include "dsp/convolution/RealFft.h"

#include <memory>
#include <vector>

namespace brisel
{

class CrossfadingConvolver
{
public:
    CrossfadingConvolver();
    ~CrossfadingConvolver();

    /** responseLength: samples of every response (>= 1); partitionSize: a power of two (>= 1). Every
        response starts as silence. */
    void prepare(int numStreams, int numOutputs, int responseLength, int partitionSize);

    /** Forgets all input: the tails end now. Responses stay; a pending one takes effect at once. */
    void reset() noexcept;

    /** The stream's response from the next call on: getResponseLength() samples. */
    void setResponse(int stream, const float* response) noexcept;

    /** streams: getNumStreams() channels, outputs: getNumOutputs() channels, numSamples each. The
        outputs are written, not added to; an output may not be a stream's channel. */
    void process(const float* const* streams, float* const* outputs, int numSamples) noexcept;

    int getNumStreams() const noexcept { return numStreams; }
    int getNumOutputs() const noexcept { return numOutputs; }
    int getResponseLength() const noexcept { return responseLength; }
    int getPartitionSize() const noexcept { return partitionSize; }

    /** Heap bytes held for processing. */
    std::size_t getWorkingMemoryBytes() const noexcept;

private:
    struct Stream;

    void processPartial(const float* const* streams, float* const* outputs, int offset, int count,
                        int callLength, int doneInCall) noexcept;
    void finishPartition() noexcept;
    void sumPast(Stream& stream, int slot) noexcept;

    int numStreams = 0, numOutputs = 0, responseLength = 0;
    int partitionSize = 0, numPartitions = 0, numBins = 0, stride = 0;
    std::unique_ptr<RealFft> fft;
    std::vector<Stream> streamStates;
    RealFft::Samples padded;    // one response partition, zero-padded
    RealFft::Spectrum steady;   // per output: the sum of streams that keep their response
    RealFft::Spectrum fromOld;  // the fading streams through their old responses
    RealFft::Spectrum toNew;    // the fading streams through their new responses
    RealFft::Samples oldWindow; // inverse transforms
    RealFft::Samples newWindow;
    int newestPast = 0;
    int position = 0; // samples of the current partition already received
    bool fading = false;
};

} // namespace brisel
