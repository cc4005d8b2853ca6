# The web build's programs, from CMakeLists.txt after the libraries:
#   vendrix.html (+ .js, .wasm, .data)  the game as a page
#   vendrix-sim.js                      the headless simulator under node, so
#                                       that desktop replays can be played
#                                       again in WebAssembly
set(VENDRIX_WEB_DATA "${CMAKE_SOURCE_DIR}/build/game" CACHE PATH
    "The game folder whose data the page carries (the desktop build's)")
set(VENDRIX_WEB_FONTS /usr/share/fonts/truetype/dejavu CACHE PATH "The launcher's fonts")
foreach(d gfx sound music keys.dat)
  if(NOT EXISTS "${VENDRIX_WEB_DATA}/${d}")
    message(FATAL_ERROR "No ${d} in ${VENDRIX_WEB_DATA}: build the desktop game's data first (make web does)")
  endif()
endforeach()

target_compile_options(vendrix_audio PRIVATE -fexceptions)

set(IMGUI_WEB_BACKENDS ${VENDRIX_WEB_DEPS}/share/imgui/backends)
file(GLOB web_app_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/*.cpp)
# The desktop's start and what a page cannot do: start programs. (The watch
# window is the page's too: it watches by invite code through a relay.)
list(REMOVE_ITEM web_app_srcs
  ${CMAKE_SOURCE_DIR}/src/app/main.cpp
  ${CMAKE_SOURCE_DIR}/src/app/program.cpp
  ${CMAKE_SOURCE_DIR}/src/app/start_up.cpp
  ${CMAKE_SOURCE_DIR}/src/app/computer_opponent.cpp)

add_executable(vendrix ${web_app_srcs} ${IMGUI_WEB_BACKENDS}/imgui_impl_sdl.cpp
               ${IMGUI_WEB_BACKENDS}/imgui_impl_sdlrenderer.cpp)
vx_target_options(vendrix)
target_include_directories(vendrix PRIVATE ${IMGUI_WEB_BACKENDS})
target_link_libraries(vendrix PRIVATE vendrix_launcher vendrix_bot vendrix_cli PkgConfig::IMGUI PkgConfig::SDL2)
set_target_properties(vendrix PROPERTIES SUFFIX .html)

# SDL's audio calls these two from emscripten's library, which 3.1.6 does not
# link in by itself ("autoResumeAudioContext is not defined"). In a response
# file: CMake would write the `$` of the names as `$$`.
file(WRITE ${CMAKE_BINARY_DIR}/sdl-audio.rsp "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[$autoResumeAudioContext,$dynCall]\n")

set(web_data)
foreach(d gfx sound music keys.dat)
  list(APPEND web_data "SHELL:--preload-file ${VENDRIX_WEB_DATA}/${d}@/game/${d}")
endforeach()
foreach(f DejaVuSans.ttf DejaVuSans-Bold.ttf)
  list(APPEND web_data "SHELL:--preload-file ${VENDRIX_WEB_FONTS}/${f}@/usr/share/fonts/truetype/dejavu/${f}")
endforeach()

# The whole program, libraries included, optimised for size once more at
# link: what a first visit downloads (the passes stay well inside a frame).
target_link_options(vendrix PRIVATE
  -Oz
  @${CMAKE_BINARY_DIR}/sdl-audio.rsp
  ${web_data}
  --shell-file ${CMAKE_SOURCE_DIR}/web/shell.html
  -lidbfs.js
  # The HTML minifier of 3.1.6 crashes on the page.
  -sMINIFY_HTML=0
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=[FS,ccall]
  -sEXPORTED_FUNCTIONS=[_main,_vx_web_state,_vx_web_step,_vx_web_hidden,_vx_web_open_replay]
  -sEXIT_RUNTIME=0)
set_property(TARGET vendrix APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell.html)

# The simulator under node, reading and writing the real file system.
file(GLOB web_sim_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/sim/*.cpp)
add_executable(vendrix-sim ${web_sim_srcs})
vx_target_options(vendrix-sim)
target_link_libraries(vendrix-sim PRIVATE vendrix_form vendrix_cli nlohmann_json::nlohmann_json)
set_target_properties(vendrix-sim PROPERTIES SUFFIX .js)
target_link_options(vendrix-sim PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)

# What `make web-serve` sends: every file also gzipped beside it, so that the
# server sends the packed copy to a browser that takes it.
set(web_out ${CMAKE_BINARY_DIR}/vendrix.html ${CMAKE_BINARY_DIR}/vendrix.js ${CMAKE_BINARY_DIR}/vendrix.wasm
            ${CMAKE_BINARY_DIR}/vendrix.data)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/vendrix.data.gz
  COMMAND gzip -9nkf ${web_out}
  DEPENDS vendrix
  COMMENT "Compressing the page")
add_custom_target(web_compressed ALL DEPENDS ${CMAKE_BINARY_DIR}/vendrix.data.gz)
