# The JUCE modules, compiled once into vantor_juce_modules and shared by the plug-in, the tests, the
# benchmarks and the tools through vantor_juce. The modules are linked privately (their sources compile
# here only); their include paths and definitions are re-exported so that every consumer sees the same
# configuration.
#
# VANTOR_JUCE_LIBRARY names a libvantor_juce_modules.a built by another tree of this project with the
# same JUCE configuration (the AddressSanitizer pass takes the main build's, as it leaves JUCE
# uninstrumented): it is linked instead, and the modules are not compiled again.
set(VANTOR_JUCE_LIBRARY "" CACHE FILEPATH
  "Prebuilt libvantor_juce_modules.a with this tree's JUCE flags, linked instead of compiling JUCE")

# What ships (JUCE, the plug-in's code and its formats) and the benchmarks that measure it compile at
# JUCE's -O3; the tests and the tools keep the project's -O2, which compiles a test unit in about 0.7 of
# the time. The sanitizer builds check rather than ship, and compile everything at -O2. Link this
# privately, so that it reaches no other target.
add_library(vantor_product_optimisation INTERFACE)
if(NOT VANTOR_SANITIZE)
  target_link_libraries(vantor_product_optimisation INTERFACE juce::juce_recommended_config_flags)
endif()

add_library(vantor_juce_modules STATIC EXCLUDE_FROM_ALL)

# Debian's JUCE drops its bundled image codecs in favour of the system libraries.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)

target_link_libraries(vantor_juce_modules
  PRIVATE
    juce::juce_audio_utils
    juce::juce_cryptography
    juce::juce_dsp
    juce::juce_opengl
    juce::juce_osc
    vantor_product_optimisation
  PUBLIC
    PNG::PNG
    JPEG::JPEG)

target_compile_definitions(vantor_juce_modules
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

add_library(vantor_juce INTERFACE)
target_include_directories(vantor_juce
  INTERFACE $<TARGET_PROPERTY:vantor_juce_modules,INCLUDE_DIRECTORIES>)
target_compile_definitions(vantor_juce
  INTERFACE $<TARGET_PROPERTY:vantor_juce_modules,COMPILE_DEFINITIONS>)
if(VANTOR_JUCE_LIBRARY)
  if(NOT EXISTS "${VANTOR_JUCE_LIBRARY}")
    message(FATAL_ERROR "VANTOR_JUCE_LIBRARY: ${VANTOR_JUCE_LIBRARY} does not exist")
  endif()
  add_library(vantor_juce_prebuilt STATIC IMPORTED)
  set_target_properties(vantor_juce_prebuilt PROPERTIES IMPORTED_LOCATION "${VANTOR_JUCE_LIBRARY}")
  # All that linking vantor_juce_modules brings but its archive: its public flags and libraries, and
  # the modules' system libraries (without their sources).
  get_target_property(modules_interface vantor_juce_modules INTERFACE_LINK_LIBRARIES)
  target_link_libraries(vantor_juce INTERFACE vantor_juce_prebuilt ${modules_interface})
else()
  target_link_libraries(vantor_juce INTERFACE vantor_juce_modules)
endif()

# Warnings for the project's own code (not for JUCE's).
add_library(vantor_warnings INTERFACE)
target_compile_options(vantor_warnings INTERFACE -Wall -Wextra -Wshadow -Wno-unused-parameter)

# The project links JUCE under the GPL, which lets it turn the splash screen off. Only the splash
# screen's own unit (in juce_gui_basics) reads the flag, so only that unit gets it.
set_source_files_properties("${JUCE_MODULES_DIR}/juce_gui_basics/juce_gui_basics.cpp"
  PROPERTIES COMPILE_DEFINITIONS JUCE_DISPLAY_SPLASH_SCREEN=0)
