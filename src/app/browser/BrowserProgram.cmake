# The browser's program: pinflow.html with its script, its WebAssembly and the packed assets.
file(GLOB browser_program_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/app/browser/*.cpp")
add_executable(pinflow ${browser_program_sources})
target_link_libraries(pinflow PRIVATE pinflow_session pinflow_browser_shell pinflow_warnings)
set_target_properties(pinflow PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}" SUFFIX ".html")
set(shell "${CMAKE_CURRENT_SOURCE_DIR}/app/browser/shell.html")
# SDL's browser audio calls these helpers of the runtime (a port build would pull them in). They
# go in a file since their names start with '$', which the build's shell would expand.
file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/runtime-helpers.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]")
target_link_options(pinflow PRIVATE
  "--shell-file=${shell}"
  # The sample remote documents stay out: the page fetches them like any other address.
  "--preload-file=${PINFLOW_ASSETS_DIR}@/assets"
  "--exclude-file=${PINFLOW_ASSETS_DIR}/remote"
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0 -sMINIFY_HTML=0
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_BINARY_DIR}/runtime-helpers.json")
file(GLOB_RECURSE packed_assets CONFIGURE_DEPENDS "${PINFLOW_ASSETS_DIR}/*")
set_property(TARGET pinflow APPEND PROPERTY LINK_DEPENDS "${shell}" ${packed_assets})
