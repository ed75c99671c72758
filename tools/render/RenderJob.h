#pragma once

// One run of the renderer: opens the input, loads the plug-in, applies the settings and the path,
// renders into the output file and reports what it did. Message thread.

#include "RenderOptions.h"

#include <ostream>

namespace brisel::render
{
/** Writes the report to out and the progress bar to progressStream; throws std::runtime_error, in
    which case no output file is left behind. */
void runRenderJob(const RenderOptions& options, std::ostream& out, std::ostream& progressStream);
} // namespace brisel::render
