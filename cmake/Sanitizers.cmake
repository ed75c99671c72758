# Optional sanitizer instrumentation for the test builds of scripts/test-sanitizers.sh.
# VANTOR_SANITIZE names the sanitizers ("address,undefined" or "thread"); vantor_enable_sanitizers()
# instruments every target created after the call. JUCE's modules are left out unless
# VANTOR_SANITIZE_JUCE is on: AddressSanitizer and UndefinedBehaviorSanitizer check the project's
# code without them, ThreadSanitizer must see every atomic and lock or it reports false races.
set(VANTOR_SANITIZE "" CACHE STRING "Sanitizers to build with, e.g. address,undefined or thread")
option(VANTOR_SANITIZE_JUCE "Instrument JUCE's modules too" OFF)

# -g1 (line tables) gives the reports' stack traces their files and lines, inlined frames included,
# and compiles a third faster than -g.
macro(vantor_enable_sanitizers)
  if(VANTOR_SANITIZE)
    add_compile_options(-fsanitize=${VANTOR_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer -g1)
    add_link_options(-fsanitize=${VANTOR_SANITIZE})
  endif()
endmacro()
