#pragma once
// One prepared copy of the built-in measured set per processing rate for the whole process: every
// renderer at that rate shares it read-only. A set is made on the first request for its rate, on the
// requesting thread (a renderer's prepareToPlay, never the audio thread), and stays while a renderer
// holds it; the most recently requested rates are also kept, so preparing again at the same rate
// finds it ready. Thread-safe: requests from several threads make one copy.

#include "dsp/PreparedHrtfSet.h"

#include <memory>

namespace brisel::hrtfsetcache
{

/** The built-in set prepared for sampleRate (Hz, 8 kHz to 768 kHz); null, after one debug log line,
    when the embedded set cannot be read or the rate is out of range. */
std::shared_ptr<const PreparedHrtfSet> getBuiltIn(double sampleRate);

} // namespace brisel::hrtfsetcache
