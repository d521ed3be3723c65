# The browser build (`make web`, Debian's emscripten): the engine, shell and
# games as for the desktop, the web platform layer instead of SDL2, a page of
# our own, and no tests, bots or tools (those run natively).
#
# Libraries: nlohmann/json, tinygltf and stb are header sources from Debian's
# -dev packages, compiled here; Bullet is compiled from Debian's source
# package (MINIHAUL_WEB_SOURCES, fetched by tools/web/fetch-sources). Nothing
# else of /usr/include is seen: its headers are for glibc, not for wasm.
set(MINIHAUL_WEB_SOURCES "" CACHE PATH "Folder with Debian's unpacked sources (tools/web/fetch-sources)")
set(MH_WEB_SHIMS ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${MH_WEB_SHIMS})
foreach(header nlohmann tiny_gltf.h)
  file(CREATE_LINK /usr/include/${header} ${MH_WEB_SHIMS}/${header} SYMBOLIC)
endforeach()
file(GLOB stb_headers /usr/include/stb/stb_*.h)
foreach(header IN LISTS stb_headers)
  get_filename_component(name ${header} NAME)
  file(CREATE_LINK ${header} ${MH_WEB_SHIMS}/${name} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${MH_WEB_SHIMS})
# Saved progress lives in the browser's storage (engine/prefs/web_preferences.cpp),
# so the engine's link to SQLite is empty here.
add_library(SQLite::SQLite3 INTERFACE IMPORTED)

# Bullet: its core three libraries, as the desktop's pkg-config `bullet` links,
# single precision and -O2 -DNDEBUG as Debian builds them. Left out are the
# parts of them the engine never reaches (multibodies, GImpact, the MLCP
# solvers, vehicles, the character controller): a static library's unused
# files add nothing to game.wasm, only build time. Using one fails the link.
set(bullet_src ${MINIHAUL_WEB_SOURCES}/bullet/src)
if(NOT EXISTS ${bullet_src}/btBulletDynamicsCommon.h)
  message(FATAL_ERROR "Bullet's sources are not in ${MINIHAUL_WEB_SOURCES}/bullet: run tools/web/fetch-sources")
endif()
file(GLOB_RECURSE bullet_files ${bullet_src}/LinearMath/*.cpp ${bullet_src}/BulletCollision/*.cpp
     ${bullet_src}/BulletDynamics/*.cpp)
list(FILTER bullet_files EXCLUDE REGEX "/(Featherstone|Gimpact|MLCPSolvers|Vehicle|Character)/")
add_library(mh_web_bullet STATIC ${bullet_files})
target_include_directories(mh_web_bullet SYSTEM PUBLIC ${bullet_src})
target_compile_options(mh_web_bullet PRIVATE -w -DNDEBUG)

# The engine reports malformed data by catching what the JSON and glTF
# readers throw; emscripten's default would abort at the throw instead.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# stb and tinygltf: their implementations, once.
add_library(mh_web_libs STATIC ${CMAKE_CURRENT_LIST_DIR}/third_party.cpp)
target_include_directories(mh_web_libs PUBLIC ${MH_WEB_SHIMS})
target_compile_options(mh_web_libs PRIVATE -w)

# What the desktop's render module gets from libepoxy: GLES 3 (WebGL2) behind
# <epoxy/gl.h>, a stand-in kept with the web platform code in the engine
# (engine/platform/web_shims/), so the engine includes nothing of web/.
add_library(mh_web_gl INTERFACE)
target_include_directories(mh_web_gl INTERFACE ${CMAKE_SOURCE_DIR}/engine/platform/web_shims ${MH_WEB_SHIMS})
target_link_libraries(mh_web_gl INTERFACE mh_web_libs)

# The page's files: content and the font, packed at the paths the game reads.
set(MINIHAUL_CONTENT_DIR "/content")

include(${CMAKE_SOURCE_DIR}/cmake/games.cmake)
set(MH_BUILD_BOTS OFF)  # the page plays; bots run on the desktop build

add_subdirectory(engine)
add_subdirectory(shell)
add_subdirectory(props)
add_subdirectory(games)

# Nearly every file above the engine's lowest modules starts with the data
# registry, and so with nlohmann/json and the field templates over it; clang
# for wasm spends most of a small file's time there. Each library parses
# them once, templates instantiated, instead of once per file. (Only here:
# the desktop build compiles every file with just its own includes.) The
# shell, the props and the games compile alike and share the shell's.
foreach(lib mh_data mh_physics mh_ui mh_tween mh_audio mh_fx mh_model mh_runtime mh_render mh_platform mh_shell)
  target_precompile_headers(${lib} PRIVATE <nlohmann/json.hpp> <engine/core/engine.h> <engine/data/registry.h>)
endforeach()
set(game_libs mh_props mh_game_registry)
get_property(game_dirs DIRECTORY ${CMAKE_SOURCE_DIR}/games PROPERTY SUBDIRECTORIES)
foreach(dir IN LISTS game_dirs)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  list(APPEND game_libs ${targets})
endforeach()
foreach(lib IN LISTS game_libs)
  target_precompile_headers(${lib} REUSE_FROM mh_shell)
endforeach()

add_executable(game ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(game PRIVATE mh_desktop)
mh_link_games(game)

# The fonts, cut to what the game draws (tools/web/subset-fonts.py: a label
# with a character the game cannot draw fails here), packed at the paths the
# engine reads them from, as on the desktop.
set(text_font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(icon_font /usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf)
foreach(font IN ITEMS ${text_font} ${icon_font})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font} is not installed: run tools/install-deps")
  endif()
endforeach()
set(font_out ${CMAKE_BINARY_DIR}/fonts)
set(debian_python /usr/bin/python3)  # the one Debian's fonttools, brotli and PIL are for
file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
add_custom_command(
  OUTPUT ${font_out}/DejaVuSans-Bold.ttf ${font_out}/Symbola_hint.ttf
  COMMAND ${debian_python} ${CMAKE_SOURCE_DIR}/tools/web/subset-fonts.py ${CMAKE_SOURCE_DIR}/content ${text_font}
          ${icon_font} ${font_out}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/subset-fonts.py ${CMAKE_SOURCE_DIR}/engine/render/font.cpp ${content_files}
  COMMENT "Cutting the fonts to the game's characters and icons")
add_custom_target(web_fonts DEPENDS ${font_out}/DejaVuSans-Bold.ttf ${font_out}/Symbola_hint.ttf)
add_dependencies(game web_fonts)
target_link_options(game PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864 -sEXPORTED_RUNTIME_METHODS=[ccall]
  -lopenal -lidbfs.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${font_out}/DejaVuSans-Bold.ttf@${text_font}"
  "SHELL:--preload-file ${font_out}/Symbola_hint.ttf@${icon_font}")
foreach(file index.html page.js page.css offline.js)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/page/${file} ${CMAKE_BINARY_DIR}/${file} COPYONLY)
endforeach()
# game.data is written by the link: a content or font change relinks.
set_property(TARGET game APPEND PROPERTY LINK_DEPENDS ${content_files} ${font_out}/DejaVuSans-Bold.ttf
             ${font_out}/Symbola_hint.ttf)

# The folder as an installable, offline site (tools/web/site.py): icons,
# favicon, manifest, the service worker with this build's version, and the
# .gz/.br copies a server sends to a browser that takes them.
set(page_files index.html page.js page.css offline.js)
list(TRANSFORM page_files PREPEND ${CMAKE_CURRENT_LIST_DIR}/page/)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/sw.js
  COMMAND ${debian_python} ${CMAKE_SOURCE_DIR}/tools/web/site.py ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}/content
          ${font_out}/Symbola_hint.ttf ${CMAKE_CURRENT_LIST_DIR}/page/sw.js.in
  DEPENDS game ${CMAKE_SOURCE_DIR}/tools/web/site.py ${CMAKE_CURRENT_LIST_DIR}/page/sw.js.in ${page_files}
          ${CMAKE_SOURCE_DIR}/content/palettes.json ${CMAKE_SOURCE_DIR}/content/icons.json
  COMMENT "Writing the site: icons, manifest, service worker, compressed copies")
add_custom_target(web_site ALL DEPENDS ${CMAKE_BINARY_DIR}/sw.js)
