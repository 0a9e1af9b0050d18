# The browser build's libraries: SDL2, Bullet, SQLite and Dear ImGui as tools/setup-web built
# them with emscripten into its cache (RR_WEB_PREFIX), the header libraries beside them. Each is
# given the name the desktop build finds it by, so the layers below link the same way on both.

set(RR_WEB_PREFIX "" CACHE PATH "The folder tools/setup-web built the browser's libraries into")
if(NOT RR_WEB_PREFIX OR NOT EXISTS "${RR_WEB_PREFIX}/.done")
  message(FATAL_ERROR "The browser build needs RR_WEB_PREFIX=$(tools/setup-web) (now '${RR_WEB_PREFIX}')")
endif()

function(rr_web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;OPTIONS;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(ARG_INCLUDES)
    # System headers, as on the desktop: their warnings stay out of our -Werror build.
    set_target_properties(${name} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${ARG_INCLUDES}")
    target_include_directories(${name} INTERFACE ${ARG_INCLUDES})
  endif()
  foreach(lib IN LISTS ARG_LIBS)
    target_link_libraries(${name} INTERFACE "${RR_WEB_PREFIX}/lib/lib${lib}.a")
  endforeach()
  if(ARG_OPTIONS)
    target_compile_options(${name} INTERFACE ${ARG_OPTIONS})
  endif()
  if(ARG_LINK)
    target_link_options(${name} INTERFACE ${ARG_LINK})
  endif()
endfunction()

# The game catches exceptions (a settings file that does not parse, no thread to spare):
# Emscripten leaves catching off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Standard headers Emscripten's libc++ lacks under their C++20 names.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)
# Those coroutines work with this compiler; it warns that the next one will want the new names.
add_compile_options(-Wno-deprecated-experimental-coroutine)

set(web_include "${RR_WEB_PREFIX}/include")
rr_web_library(SQLite::SQLite3 INCLUDES ${web_include} LIBS sqlite3)
rr_web_library(nlohmann_json::nlohmann_json INCLUDES ${web_include})
# One thread: the page has no shared memory without cross-origin isolation, which a plain
# static server does not give. What the desktop does on threads has a single-threaded path.
rr_web_library(Threads::Threads)
rr_web_library(PkgConfig::BULLET INCLUDES ${web_include}/bullet
               LIBS BulletDynamics BulletCollision LinearMath)
rr_web_library(PkgConfig::SDL2 INCLUDES ${web_include}/SDL2 LIBS SDL2)
# OpenGL is WebGL 2 (OpenGL ES 3.0); web/include/epoxy/gl.h stands in for libepoxy.
rr_web_library(PkgConfig::EPOXY INCLUDES ${CMAKE_SOURCE_DIR}/web/include
               LINK -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
rr_web_library(PkgConfig::STB INCLUDES ${web_include}/stb LIBS stb)
rr_web_library(PkgConfig::IMGUI INCLUDES ${web_include}/imgui LIBS imgui)
target_link_libraries(PkgConfig::IMGUI INTERFACE PkgConfig::SDL2 PkgConfig::STB)
