#pragma once

// The listener's own set the renderers' tests hand over: the default SOFA test file, written into the
// program's own folder and loaded once per program. Test thread only.

#include "dsp/hrtf/PersonalResponseSet.h"
#include "support/SofaTestFile.h"
#include "support/TemporaryFolder.h"

#include <memory>

namespace brisel::test
{

inline std::shared_ptr<const PersonalResponseSet> personalTestSet()
{
    static const auto set = []
    {
        const auto file = vantortest::temporaryFile("personal-test-set.sofa");
        vantortest::SofaTestFile{}.write(file.getFullPathName().toStdString());
        auto loaded = PersonalResponseSet::load(file);
        file.deleteFile();
        return loaded;
    }();
    return set;
}

} // namespace brisel::test
