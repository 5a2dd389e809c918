# The plug-in: juce_add_plugin's shared-code target "TamselVoro" is the one static
# library that holds all plug-in code. The VST3 bundle, the tests, the benchmarks and
# tamsel-play link it, so JUCE's modules compile once per build tree.

juce_add_plugin(TamselVoro
    PRODUCT_NAME "Tamsel Voro"
    COMPANY_NAME "Orvane"
    BUNDLE_ID "com.orvane.tamselvoro"
    PLUGIN_MANUFACTURER_CODE ZYzy
    PLUGIN_CODE Rb05
    VERSION 1.0.2
    FORMATS VST3
    IS_SYNTH TRUE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT TRUE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    VST3_CATEGORIES Instrument Synth
    COPY_PLUGIN_AFTER_BUILD FALSE)

file(GLOB_RECURSE TAMSEL_SOURCES CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/src/*.cpp"
    "${CMAKE_SOURCE_DIR}/src/*.h")
target_sources(TamselVoro PRIVATE ${TAMSEL_SOURCES})

# Files compiled into the plug-in (BinaryData.h, namespace BinaryData): the embedded font,
# with its licence beside it in src/resources/fonts/, the product wordmark drawn by
# tools/artwork/draw_wordmark.py and the maker's logo drawn by tools/artwork/draw_logo.py.
set(TAMSEL_BINARY_FILES
    "${CMAKE_SOURCE_DIR}/src/resources/fonts/DejaVuSans.ttf"
    "${CMAKE_SOURCE_DIR}/src/resources/wordmark.svg"
    "${CMAKE_SOURCE_DIR}/src/resources/orvane_logo.png")
juce_add_binary_data(TamselVoro_BinaryData SOURCES ${TAMSEL_BINARY_FILES})

# JUCE 7 regenerates the binary data only when the list of files changes; make it follow
# their contents as well.
add_custom_command(OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_TamselVoro_BinaryData/JuceLibraryCode/BinaryData.h"
    APPEND DEPENDS ${TAMSEL_BINARY_FILES})
set_target_properties(TamselVoro_BinaryData PROPERTIES POSITION_INDEPENDENT_CODE TRUE)

target_include_directories(TamselVoro PUBLIC
    "${CMAKE_SOURCE_DIR}/src"
    "${JUCE_MODULES_DIR}")

# Every JUCE setting is PUBLIC so that code linking the library sees the module headers
# exactly as they were compiled.
target_compile_definitions(TamselVoro PUBLIC
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_VST3_EMULATE_MIDI_CC_WITH_PARAMETERS=0
    JUCE_PLUGINHOST_VST3=1
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

target_link_libraries(TamselVoro
    PRIVATE
        TamselVoro_BinaryData
        juce::juce_audio_utils
        juce::juce_audio_processors
        juce::juce_dsp
        juce::juce_gui_extra
    PUBLIC
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)

# The full version's product page, opened by the about overlay's link in Pro Tools. Set on
# the one file that reads it, so that JUCE's modules keep the flags they share with ccache.
set(TAMSEL_PRODUCT_URL "https://orvane.example/tamsel-voro" CACHE STRING "Product page of the full version")
set_source_files_properties("${CMAKE_SOURCE_DIR}/src/gui/base/ZyMessageWindow.cpp"
    PROPERTIES COMPILE_DEFINITIONS "TAMSEL_PRODUCT_URL=\"${TAMSEL_PRODUCT_URL}\"")

# The clock must be bit-identical between its vector and scalar paths.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    set_source_files_properties("${CMAKE_SOURCE_DIR}/src/engine/ZySimdPhasor.cpp"
                                "${CMAKE_SOURCE_DIR}/src/engine/ZySwinger.cpp"
                                "${CMAKE_SOURCE_DIR}/src/engine/PhaseRun.cpp"
                                "${CMAKE_SOURCE_DIR}/src/engine/BlockClock.cpp"
        PROPERTIES COMPILE_OPTIONS "-ffp-contract=off")
endif()

find_path(TAMSEL_XSIMD_INCLUDE xsimd/xsimd.hpp)
if(TAMSEL_XSIMD_INCLUDE)
    target_include_directories(TamselVoro PUBLIC "${TAMSEL_XSIMD_INCLUDE}")
    target_compile_definitions(TamselVoro PUBLIC TAMSEL_HAVE_XSIMD=1)
endif()
