# Game folders as modules. A folder's CMakeLists.txt is one call:
#
#   mh_game(arena SOURCES game.cpp shooter.cpp ... BOT_SOURCES arena_bot.cpp)
#
# builds the game's library (mh_arena) and, where bots are built, its bots'
# (mh_arena_bot), and records the game. mh_link_games(TARGET ...) then gives
# an executable every recorded game and a generated source that declares
# them to the registry (games/registry.h), so no list names the games.
# Options of mh_game: TEST_ONLY (a fixture game, linked only where asked
# for), LINKS (other libraries the game uses: the runner's, for a game that
# shares its track), BOT_LINKS, BOT_DEFINITIONS.

function(mh_game name)
  cmake_parse_arguments(G "TEST_ONLY" "" "SOURCES;BOT_SOURCES;LINKS;BOT_LINKS;BOT_DEFINITIONS" ${ARGN})
  add_library(mh_${name} STATIC ${G_SOURCES})
  target_link_libraries(mh_${name} PUBLIC mh_game_registry mh_shell mh_engine ${G_LINKS})
  if(G_TEST_ONLY)
    set_property(GLOBAL APPEND PROPERTY MH_TEST_GAMES ${name})
  else()
    set_property(GLOBAL APPEND PROPERTY MH_GAMES ${name})
  endif()
  if(G_BOT_SOURCES AND MH_BUILD_BOTS)
    add_library(mh_${name}_bot STATIC ${G_BOT_SOURCES})
    target_link_libraries(mh_${name}_bot PUBLIC mh_${name} mh_bot_kit ${G_BOT_LINKS})
    if(G_BOT_DEFINITIONS)
      target_compile_definitions(mh_${name}_bot PRIVATE ${G_BOT_DEFINITIONS})
    endif()
    set_property(GLOBAL APPEND PROPERTY MH_GAME_BOTS ${name})
    # A NAME_players.cpp among the bot sources declares the game's levels
    # (MH_DECLARE_LEVELS) for `minihaul levels`.
    if("${name}_players.cpp" IN_LIST G_BOT_SOURCES)
      set_property(GLOBAL APPEND PROPERTY MH_GAME_LEVELS ${name})
    endif()
  endif()
endfunction()

# mh_link_games(TARGET [BOTS] [TEST_GAMES]): every game recorded so far (and
# the fixture games with TEST_GAMES), their bots with BOTS, and the
# generated declareLinkedGames() for TARGET. Call it after the games' folders.
function(mh_link_games target)
  cmake_parse_arguments(L "BOTS;TEST_GAMES" "" "" ${ARGN})
  get_property(games GLOBAL PROPERTY MH_GAMES)
  if(L_TEST_GAMES)
    get_property(test_games GLOBAL PROPERTY MH_TEST_GAMES)
    list(APPEND games ${test_games})
  endif()
  set(bots)
  if(L_BOTS)
    get_property(all_bots GLOBAL PROPERTY MH_GAME_BOTS)
    foreach(name IN LISTS all_bots)
      if(name IN_LIST games)
        list(APPEND bots ${name})
      endif()
    endforeach()
  endif()
  set(declarations "")
  set(calls "")
  foreach(name IN LISTS games)
    string(APPEND declarations "MH_DECLARE_GAME(${name});\n")
    string(APPEND calls "    mhDeclareGame_${name}(registry);\n")
    target_link_libraries(${target} PRIVATE mh_${name})
  endforeach()
  get_property(with_levels GLOBAL PROPERTY MH_GAME_LEVELS)
  foreach(name IN LISTS bots)
    string(APPEND declarations "MH_DECLARE_BOTS(${name});\n")
    string(APPEND calls "    mhDeclareBots_${name}(registry);\n")
    if(name IN_LIST with_levels)
      string(APPEND declarations "MH_DECLARE_LEVELS(${name});\n")
      string(APPEND calls "    mhDeclareLevels_${name}(registry);\n")
    endif()
    target_link_libraries(${target} PRIVATE mh_${name}_bot)
  endforeach()
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_linked_games.cpp)
  file(CONFIGURE OUTPUT ${file} CONTENT
"// Written by mh_link_games() (cmake/games.cmake): the games linked into ${target}.
#include \"games/registry.h\"

namespace mh {

@declarations@
void declareLinkedGames(GameRegistry& registry) {
@calls@}

}  // namespace mh
" @ONLY)
  target_sources(${target} PRIVATE ${file})
  target_link_libraries(${target} PRIVATE mh_game_registry)
endfunction()

# Adds every folder below the current one that has a CMakeLists.txt, in
# name order: how games/, tests/ and the fixture games find their folders
# without a list.
function(mh_add_folders)
  file(GLOB lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(list_file IN LISTS lists)
    get_filename_component(dir ${list_file} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()
