#pragma once

// The input and output layout parameters ("InputChannelConfig", "OutputChannelConfig"): the current
// layout read from the choice index by a table resolved once (no lookup by name or label, so the audio
// thread may ask every block), and the layout written by its identifier.

#include "shared/ChannelConfig.h"
#include "state/ParameterAccess.h"

#include <vector>

namespace brisel
{

class ChannelConfigParameters
{
public:
    /** The parameters must exist; `parameters` is not owned and must outlive this. */
    explicit ChannelConfigParameters(ParameterAccess& parameters);

    /** Any thread. */
    SpeakerLayout::ID getCurrent(SpeakerLayout::IOType io) const;

    /** Message thread. */
    void beginChange(SpeakerLayout::IOType io);
    void endChange(SpeakerLayout::IOType io);
    /** An unsupported layout selects the first choice. */
    void set(SpeakerLayout::IOType io, SpeakerLayout::ID id);

private:
    /** A layout parameter's choice index and the layout of each of its labels. */
    struct Choice
    {
        const std::atomic<float>* index = nullptr;
        std::vector<SpeakerLayout::ID> layoutOfIndex;
    };
    Choice resolve(SpeakerLayout::IOType io) const;

    ParameterAccess& parameters;
    const Choice input, output;

    JUCE_DECLARE_NON_COPYABLE(ChannelConfigParameters)
};

} // namespace brisel
