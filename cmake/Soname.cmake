# pinflow_soname_of(<imported target> <variable>) sets <variable> to the soname of the shared
# library the target stands for (libcurl.so.4 for /usr/lib/.../libcurl.so), for code that opens
# the library itself at run time: the dynamic loader then finds it as it would a linked one.
function(pinflow_soname_of target variable)
  set(file "")
  foreach(property IMPORTED_LOCATION IMPORTED_LOCATION_RELEASE IMPORTED_LOCATION_NOCONFIG)
    get_target_property(location ${target} ${property})
    if(location AND NOT file)
      set(file "${location}")
    endif()
  endforeach()
  if(NOT file)
    message(FATAL_ERROR "${target} names no shared library file, so its soname is unknown")
  endif()
  # objdump rather than file(READ_ELF), which gives no soname in the CMake this builds with.
  execute_process(COMMAND "${CMAKE_OBJDUMP}" -p "${file}" OUTPUT_VARIABLE headers ERROR_VARIABLE problem
                  RESULT_VARIABLE failed)
  string(REGEX MATCH "SONAME +([^ \n]+)" found "${headers}")
  set(soname "${CMAKE_MATCH_1}")
  if(failed OR NOT soname)
    message(FATAL_ERROR "${file} (${target}) has no soname that ${CMAKE_OBJDUMP} can read: ${problem}")
  endif()
  set(${variable} "${soname}" PARENT_SCOPE)
endfunction()

# pinflow_open_at_runtime(<target> <imported target> <source> <define>): <target> compiles
# against the library's headers only, and <source>, which opens it, gets <define> set to its
# soname (a quoted string) to open it by.
function(pinflow_open_at_runtime target library source define)
  pinflow_soname_of(${library} soname)
  target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>)
  set_property(SOURCE "${source}" APPEND PROPERTY COMPILE_DEFINITIONS ${define}="${soname}")
endfunction()
