# Builds the editor's interface script (src/ui/script) into the single ES5 file main.js.
# The sources are staged in the build tree and their npm packages installed there from the lock file
# (npm ci), so the source tree stays clean and nothing is fetched again until the lock file changes.
#
# vantor_add_script_bundle(<output main.js>) defines the commands and returns; the caller embeds the
# output. A placeholder dated 1970 exists from configure time on, so the resource list can name it and
# the first build still regenerates it.

find_program(VANTOR_NODE node REQUIRED)
find_program(VANTOR_NPM npm REQUIRED)

function(vantor_add_script_bundle output)
  set(source_dir "${CMAKE_SOURCE_DIR}/src/ui/script")
  set(stage_dir "${CMAKE_BINARY_DIR}/ui-script")
  set(npm_stamp "${stage_dir}/npm-ci.stamp")

  file(GLOB_RECURSE script_sources CONFIGURE_DEPENDS
    "${source_dir}/*.js" "${source_dir}/*.mjs")
  list(FILTER script_sources EXCLUDE REGEX "/node_modules/|/build/")

  add_custom_command(OUTPUT "${npm_stamp}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${stage_dir}"
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different
      "${source_dir}/package.json" "${source_dir}/package-lock.json" "${stage_dir}"
    COMMAND "${VANTOR_NPM}" ci --no-audit --no-fund --prefer-offline --loglevel=error
    COMMAND "${CMAKE_COMMAND}" -E touch "${npm_stamp}"
    WORKING_DIRECTORY "${stage_dir}"
    DEPENDS "${source_dir}/package.json" "${source_dir}/package-lock.json"
    COMMENT "Installing the interface script's npm packages"
    VERBATIM)

  set(copy_commands)
  foreach(source IN LISTS script_sources)
    file(RELATIVE_PATH relative "${source_dir}" "${source}")
    get_filename_component(relative_dir "${stage_dir}/${relative}" DIRECTORY)
    list(APPEND copy_commands
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${relative_dir}"
      COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${source}" "${stage_dir}/${relative}")
  endforeach()

  add_custom_command(OUTPUT "${output}"
    ${copy_commands}
    COMMAND "${VANTOR_NODE}" "${stage_dir}/build.mjs" "${output}"
    WORKING_DIRECTORY "${stage_dir}"
    DEPENDS ${script_sources} "${npm_stamp}"
    COMMENT "Building the interface script main.js"
    VERBATIM)

  if(NOT EXISTS "${output}")
    get_filename_component(output_dir "${output}" DIRECTORY)
    file(MAKE_DIRECTORY "${output_dir}")
    file(WRITE "${output}" "")
    execute_process(COMMAND touch -d @0 "${output}")
  endif()
endfunction()
