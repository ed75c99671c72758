#pragma once
// One prepared copy of each measured set per processing rate for the whole process: the built-in set,
// and every listener's own set by the hash of its file. Every renderer at that rate shares it read-only.
// A prepared set is made on the first request for its set and rate, on the requesting thread (a
// renderer's prepareToPlay or usePersonalSet, never the audio thread), and stays while a renderer holds
// it; the most recently requested ones are also kept, so preparing again at the same rate finds them
// ready. Thread-safe: requests from several threads make one copy.

#include "dsp/hrtf/PersonalResponseSet.h"
#include "dsp/hrtf/PreparedHrtfSet.h"

#include <memory>

namespace brisel::hrtfsetcache
{

/** The built-in set prepared for sampleRate (Hz, 8 kHz to 768 kHz); null, after one debug log line,
    when the embedded set cannot be read or the rate is out of range. */
std::shared_ptr<const PreparedHrtfSet> getBuiltIn(double sampleRate);

/** A listener's own set (its measurements and its equaliser) prepared for sampleRate; null, after one
    debug log line, when it cannot be rendered directly (its directions do not surround the listener) or
    the rate is out of range. */
std::shared_ptr<const PreparedHrtfSet> getPersonal(const PersonalResponseSet& set, double sampleRate);

} // namespace brisel::hrtfsetcache
