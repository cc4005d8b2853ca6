# The web build's libraries: what scripts/web/build-deps made from Debian's
# sources, as the same target names the desktop build gets from pkg-config
# and find_package, so that the libraries below link them unchanged.
# Included from CMakeLists.txt when the compiler is emscripten (emcmake).
set(VENDRIX_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH
    "The web libraries' prefix (scripts/web/build-deps)")
if(NOT EXISTS "${VENDRIX_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${VENDRIX_WEB_DEPS}: run scripts/web/build-deps first (make web does)")
endif()

function(vx_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} INTERFACE ${VENDRIX_WEB_DEPS}/include ${ARGN})
endfunction()

vx_web_library(PkgConfig::SDL2 ${VENDRIX_WEB_DEPS}/include/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${VENDRIX_WEB_DEPS}/lib/libSDL2.a)
vx_web_library(PkgConfig::OPENMPT)
target_link_libraries(PkgConfig::OPENMPT INTERFACE ${VENDRIX_WEB_DEPS}/lib/libopenmpt.a)
vx_web_library(ZLIB::ZLIB)
target_link_libraries(ZLIB::ZLIB INTERFACE ${VENDRIX_WEB_DEPS}/lib/libz.a)
vx_web_library(PkgConfig::IMGUI ${VENDRIX_WEB_DEPS}/include/imgui)
target_link_libraries(PkgConfig::IMGUI INTERFACE ${VENDRIX_WEB_DEPS}/lib/libimgui.a)
vx_web_library(nlohmann_json::nlohmann_json)
# A page has no X server, no threads and no font configuration (the
# launcher's fonts are packaged); these stand empty.
vx_web_library(PkgConfig::X11)
vx_web_library(PkgConfig::FONTCONFIG)
vx_web_library(Threads::Threads)

# Exceptions are off in emscripten unless asked for at compile and at link.
# libopenmpt reports a module it cannot read by throwing, and the mixer (the
# game's one catch) takes it; compiled into everything else they would cost
# a fifth more wasm (web_page.cmake turns them on for the mixer).
add_link_options(-fexceptions)

# The desktop's own platform files that have a web form (*_web.cpp) beside
# them, or nothing to do in a page; vx_library leaves them out here.
set(VX_DESKTOP_ONLY
  src/platform/child_process.cpp
  src/platform/font_files.cpp
  src/platform/gl_probe.cpp
  src/platform/tls.cpp)
