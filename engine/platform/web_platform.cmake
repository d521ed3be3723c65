# The browser's backends (part of mh_desktop in the web build): a WebGL2
# canvas and html5 input instead of SDL2, emscripten's OpenAL for sound,
# the browser's animation frame for the loop.
target_include_directories(mh_platform PRIVATE ${CMAKE_SOURCE_DIR}/web/include)
target_sources(mh_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/web_canvas.cpp ${CMAKE_CURRENT_LIST_DIR}/web_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/openal_backend.cpp ${CMAKE_CURRENT_LIST_DIR}/frame_pacer.cpp)
