# The JUCE modules, compiled once into vantor_juce and shared by the plug-in, the tests, the
# benchmarks and the tools. The modules are linked privately (their sources compile here only);
# their include paths and definitions are re-exported so that every consumer sees the same
# configuration.
add_library(vantor_juce STATIC)

# Debian's JUCE drops its bundled image codecs in favour of the system libraries.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)

target_link_libraries(vantor_juce
  PRIVATE
    juce::juce_audio_utils
    juce::juce_cryptography
    juce::juce_dsp
    juce::juce_opengl
    juce::juce_osc
  PUBLIC
    juce::juce_recommended_config_flags
    PNG::PNG
    JPEG::JPEG)

target_compile_definitions(vantor_juce
  PUBLIC
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_PLUGINHOST_VST3=1
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

target_include_directories(vantor_juce
  INTERFACE $<TARGET_PROPERTY:vantor_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(vantor_juce
  INTERFACE $<TARGET_PROPERTY:vantor_juce,COMPILE_DEFINITIONS>)

# Warnings for the project's own code (not for JUCE's).
add_library(vantor_warnings INTERFACE)
target_compile_options(vantor_warnings INTERFACE -Wall -Wextra -Wshadow -Wno-unused-parameter)

# The project links JUCE under the GPL, which lets it turn the splash screen off. Only the splash
# screen's own unit (in juce_gui_basics) reads the flag, so only that unit gets it.
set_source_files_properties("${JUCE_MODULES_DIR}/juce_gui_basics/juce_gui_basics.cpp"
  PROPERTIES COMPILE_DEFINITIONS JUCE_DISPLAY_SPLASH_SCREEN=0)
