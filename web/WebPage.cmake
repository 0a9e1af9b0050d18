# The page: web/index.html, which checks for WebGL 2 and then loads index.js (Emscripten's
# loader), index.wasm and index.data (data/ and the font, unpacked into the page's file system
# before main starts). Any static file server can serve the folder.

set_target_properties(ramprush PROPERTIES OUTPUT_NAME index SUFFIX ".js"
                                          RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page)
set(font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
target_link_options(ramprush PRIVATE
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
  "SHELL:--preload-file ${font}@${font}"
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1
  -sEXIT_RUNTIME=0
  # Scripts in the page: the script driver's loop waits for each animation frame (app/main.cpp).
  -sASYNCIFY=1
  -sASYNCIFY_STACK_SIZE=65536
  # Function names stay in the code, so a stack from a stuck or failed page names them.
  --profiling-funcs
  -sEXPORTED_RUNTIME_METHODS=ccall,FS,UTF8ToString
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/sdl-helpers.js"
  # The player's files in IndexedDB (web/browser-store.js).
  -lidbfs.js
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/browser-store.js"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=rr_sdl_helpers)
# The packed data is made at the link: a changed data file (a script, a track) links again.
file(GLOB_RECURSE packed_data CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
set_property(TARGET ramprush APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/sdl-helpers.js
                                                          ${CMAKE_SOURCE_DIR}/web/browser-store.js
                                                          ${packed_data})
add_custom_command(TARGET ramprush POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/index.html
          ${CMAKE_BINARY_DIR}/page/index.html)
