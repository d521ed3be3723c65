# The browser's backends (part of mh_desktop in the web build): a WebGL2
# canvas and html5 input instead of SDL2, emscripten's OpenAL for sound,
# the browser's animation frame for the loop. web_shims/ holds the stand-ins
# for the desktop's headers that emscripten lacks (<AL/alext.h> here; the
# renderer's <epoxy/gl.h>, which web/web.cmake hands to mh_render).
target_include_directories(mh_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/web_shims)
target_sources(mh_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/web_canvas.cpp ${CMAKE_CURRENT_LIST_DIR}/web_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/openal_backend.cpp ${CMAKE_CURRENT_LIST_DIR}/frame_pacer.cpp)
