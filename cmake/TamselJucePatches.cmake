# Mends in JUCE's own sources that the plug-in needs, as patches of this project
# (cmake/patches/) applied to copies in the build tree: the installed modules stay as they
# are, and a JUCE that no longer has the fault is compiled unchanged.

find_program(TAMSEL_PATCH_PROGRAM patch)

# Writes module_dir/relative, with its line ends made LF and patch_file (a -p1 unified diff
# against the module folder) applied, to output_dir/relative; the copy is rewritten only
# when it changes, so that configuring again does not rebuild what includes it.
function(_tamsel_patch_module_file module_dir relative patch_file output_dir)
    if(NOT TAMSEL_PATCH_PROGRAM)
        message(FATAL_ERROR "The program 'patch' is needed to apply ${patch_file} (Debian: apt-get install patch)")
    endif()

    set(stage "${CMAKE_BINARY_DIR}/juce-patch-stage")
    file(REMOVE_RECURSE "${stage}")

    file(READ "${module_dir}/${relative}" text)
    string(REPLACE "\r\n" "\n" text "${text}")
    file(WRITE "${stage}/${relative}" "${text}")

    execute_process(
        COMMAND "${TAMSEL_PATCH_PROGRAM}" --batch --forward --fuzz=0 --no-backup-if-mismatch -p1 -d "${stage}" -i "${patch_file}"
        RESULT_VARIABLE result
        OUTPUT_VARIABLE out
        ERROR_VARIABLE out)

    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${patch_file} no longer applies to ${module_dir}/${relative}:\n${out}\n"
                            "Update the patch for this JUCE, or drop it if JUCE has mended the fault.")
    endif()

    get_filename_component(output_subdir "${output_dir}/${relative}" DIRECTORY)
    file(MAKE_DIRECTORY "${output_subdir}")
    file(COPY_FILE "${stage}/${relative}" "${output_dir}/${relative}" ONLY_IF_DIFFERENT)
    file(REMOVE_RECURSE "${stage}")
endfunction()

# JUCE 7's VST3 wrapper drops every editor's registration of the host's run loop when one
# editor closes (cmake/patches/juce7-vst3-shared-run-loop.patch). The code exists only in
# Linux and BSD builds; the macOS and Windows builds compile the module's file as it is.
function(tamsel_patch_juce_vst3_wrapper)
    if(NOT (CMAKE_SYSTEM_NAME STREQUAL "Linux" OR CMAKE_SYSTEM_NAME MATCHES "BSD"))
        return()
    endif()

    set(client juce_audio_plugin_client_VST3)

    if(NOT TARGET ${client})
        message(FATAL_ERROR "JUCE defines no ${client} target: cannot patch its VST3 wrapper")
    endif()

    get_target_property(sources ${client} INTERFACE_SOURCES)
    set(entry "")

    foreach(source IN LISTS sources)
        if(source MATCHES "/juce_audio_plugin_client_VST3\\.cpp$")
            set(entry "${source}")
        endif()
    endforeach()

    if(NOT entry OR NOT EXISTS "${entry}")
        message(FATAL_ERROR "Cannot find the VST3 wrapper among the sources of ${client}: ${sources}")
    endif()

    get_filename_component(client_dir "${entry}" DIRECTORY)
    set(wrapper "${client_dir}/VST3/juce_VST3_Wrapper.cpp")
    set(patch_file "${CMAKE_SOURCE_DIR}/cmake/patches/juce7-vst3-shared-run-loop.patch")
    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        "${entry}" "${wrapper}" "${patch_file}")

    file(READ "${wrapper}" text)

    # Only a wrapper with the faulty erase is patched; one without it needs nothing.
    if(NOT text MATCHES "refreshAttachedEventLoop \\(\\[this, runLoop\\] { hostRunLoops\\.erase \\(runLoop\\); }\\);")
        message(STATUS "JUCE's VST3 wrapper keeps the other editors' run-loop registrations: compiled unpatched")
        return()
    endif()

    set(patched_dir "${CMAKE_BINARY_DIR}/juce-patched/juce_audio_plugin_client")
    _tamsel_patch_module_file("${client_dir}" "VST3/juce_VST3_Wrapper.cpp" "${patch_file}" "${patched_dir}")
    configure_file("${entry}" "${patched_dir}/juce_audio_plugin_client_VST3.cpp" COPYONLY)

    list(TRANSFORM sources REPLACE "^.*/juce_audio_plugin_client_VST3\\.cpp$"
        "${patched_dir}/juce_audio_plugin_client_VST3.cpp")
    set_property(TARGET ${client} PROPERTY INTERFACE_SOURCES ${sources})

    # The copy includes the rest of the module by relative paths ("../utility/..."), which
    # resolve from the module's own VST3 folder.
    target_include_directories(${client} INTERFACE "${client_dir}/VST3")

    message(STATUS "JUCE's VST3 wrapper: compiled with ${patch_file}")
endfunction()
