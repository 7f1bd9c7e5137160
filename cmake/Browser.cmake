# Settings of the browser build (emcmake, with build/web-deps.cmake from scripts/web/build-deps.sh
# as its initial cache): the game only, and pkg-config reading the built libraries' files alone.
set(PINFLOW_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(PINFLOW_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(PINFLOW_BUILD_FUZZERS OFF CACHE BOOL "" FORCE)
set(pkg_config_dirs "")
foreach(prefix ${CMAKE_FIND_ROOT_PATH})
  if(EXISTS "${prefix}/lib/pkgconfig")
    list(APPEND pkg_config_dirs "${prefix}/lib/pkgconfig")
  endif()
endforeach()
list(JOIN pkg_config_dirs ":" pkg_config_dirs)
set(ENV{PKG_CONFIG_LIBDIR} "${pkg_config_dirs}")
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_USE_CMAKE_PREFIX_PATH OFF)

# The browser's SDL libraries are static builds, whose packages name only their -static
# targets: the usual names point at them.
function(pinflow_static_alias target)
  if(NOT TARGET ${target} AND TARGET ${target}-static)
    add_library(${target} ALIAS ${target}-static)
  endif()
endfunction()

# The browser's compiler takes the coroutine library from std::experimental (engine/core/Coroutine.h)
# and says so at every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The game catches what it throws (a bad file, a full store): C++ exceptions on, which the
# browser's compiler leaves off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
