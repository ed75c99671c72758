// What the built VST3 needs on a user's machine: every library it loads (ldd) is one of the Debian
// packages the README's install section names, libmysofa is linked in, and nothing is missing.
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <map>

namespace
{
// Path of the built plug-in binary. VANTOR_VST3_BINARY_DIR is a compile-time definition, so the
// test checks whatever the build put there.
juce::File builtLibrary()
{
    return juce::File(VANTOR_VST3_BINARY_DIR).getChildFile("Vantor Pocket.so");
}

// Library name (soname) -> the Debian package that ships it.
const std::map<juce::String, juce::String> knownLibraries = {
    {"libasound.so.2", "libasound2"},      {"libGL.so.1", "libgl1"},
    {"libfreetype.so.6", "libfreetype6"},  {"libz.so.1", "zlib1g"},
    {"libpng16.so.16", "libpng16-16"},     {"libjpeg.so.62", "libjpeg62-turbo"},
    {"libduktape.so.207", "libduktape207"}, {"libfftw3f.so.3", "libfftw3-single3"},
    {"libsoxr.so.0", "libsoxr0"},          {"libgomp.so.1", "libgomp1"},
    {"libstdc++.so.6", "libstdc++6"},      {"libm.so.6", "libc6"},
    {"libgcc_s.so.1", "libgcc-s1"},        {"libc.so.6", "libc6"},
    {"ld-linux-x86-64.so.2", "libc6"},     {"libGLdispatch.so.0", "libglvnd0"},
    {"libGLX.so.0", "libglx0"},            {"libbrotlidec.so.1", "libbrotli1"},
    {"libbrotlicommon.so.1", "libbrotli1"}, {"libX11.so.6", "libx11-6"},
    {"libxcb.so.1", "libxcb1"},            {"libXau.so.6", "libxau6"},
    {"libXdmcp.so.6", "libxdmcp6"},        {"libbsd.so.0", "libbsd0"},
    {"libmd.so.0", "libmd0"},
};

// Runs a command and returns everything it printed. If the command cannot start, it returns an
// empty string, so the parsing loops below find no library names.
juce::String run(const juce::StringArray& command)
{
    juce::ChildProcess process;
    if (!process.start(command))
        return {};
    // Reads all output first, because the output ends only when the process closes it. The wait
    // afterwards is capped at 30 seconds.
    auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish(30000);
    return output;
}

TEST(BundleDependencies, AreDebianPackagesTheReadmeNamesAndNoneIsMissing)
{
    ASSERT_TRUE(builtLibrary().existsAsFile());
    // An unreadable README loads as empty text, which makes every package check below fail rather
    // than pass.
    const auto readme = juce::File(VANTOR_SOURCE_DIR).getChildFile("README.md").loadFileAsString();
    // Keeps only the text between the install heading and the next second-level heading. If the
    // heading is missing, the section is empty and every package is reported as absent.
    const auto installSection = readme.fromFirstOccurrenceOf("## Installing the plug-in for a user", false, false)
                                    .upToFirstOccurrenceOf("\n## ", false, false);

    // Only the libraries the plug-in asks for itself must be installed by name; the rest come with them.
    const auto needed = juce::StringArray::fromLines(run({"readelf", "-d", builtLibrary().getFullPathName()}));
    auto numNeeded = 0;
    for (const auto& line : needed)
        if (line.contains("(NEEDED)"))
        {
            // readelf prints each entry as "... (NEEDED) Shared library: [libz.so.1]", so the text
            // between the brackets is the soname.
            const auto name = line.fromFirstOccurrenceOf("[", false, false).upToFirstOccurrenceOf("]", false, false);
            ++numNeeded;
            // This is an ASSERT so the test stops on an unknown name before knownLibraries.at()
            // below could throw for it.
            ASSERT_EQ(knownLibraries.count(name), 1u) << name << ": a new dependency; name its package";
            EXPECT_TRUE(installSection.contains(knownLibraries.at(name)))
                << knownLibraries.at(name) << " (for " << name << ") is not in the README's install section";
        }
    // With more than three entries required, a readelf that did not run or printed nothing cannot
    // pass silently.
    EXPECT_GT(numNeeded, 3);

    // ldd lists the full dependency tree, including libraries pulled in by other libraries. Each
    // one must still be a known soname.
    for (const auto& line : juce::StringArray::fromLines(run({"ldd", builtLibrary().getFullPathName()})))
    {
        // The first token of the trimmed line, reduced to a file name. "libz.so.1 => /lib/...
        // (0x..)" gives "libz.so.1", and "/lib64/ld-linux-x86-64.so.2 (0x..)" gives
        // "ld-linux-x86-64.so.2".
        const auto name = juce::File::createFileWithoutCheckingPath(line.trim().upToFirstOccurrenceOf(" ", false, false))
                              .getFileName();
        // Blank lines give an empty name. linux-vdso is supplied by the kernel, so no package
        // ships it.
        if (name.isEmpty() || name.startsWith("linux-vdso"))
            continue;
        // ldd prints "not found" for a library it cannot locate on this machine.
        EXPECT_FALSE(line.contains("not found")) << line;
        EXPECT_FALSE(name.startsWith("libmysofa")) << "libmysofa is to be linked in";
        EXPECT_EQ(knownLibraries.count(name), 1u) << name << ": a new dependency; name its package";
    }
}

} // namespace
