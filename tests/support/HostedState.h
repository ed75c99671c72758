#pragma once

// Moving the plug-in's own state envelope in and out of the blob a JUCE VST3 host saves, so that
// hosted tests can read what the plug-in stored and hand it states a host could not produce.

#include "Vst3State.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vantortest
{

using brisel::hosting::readPluginEnvelope;
using brisel::hosting::wrapForHost;

/** The value of every parameter in the envelope's "Parameters" tree, by identifier. */
juce::NamedValueSet readParameterValues(const juce::XmlElement& envelope);

} // namespace vantortest
