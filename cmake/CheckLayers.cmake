# cmake -DROOT=<tree> -P CheckLayers.cmake: fails when a layer's code includes a
# layer above it or one beside it. The layers, bottom up: each may include only
# those before it; layers joined by a comma stand side by side and include neither
# the other. A layer may be a folder inside another (platform/localserver): its
# files are its own, not the outer layer's.
#   protocol             the room service's wire protocol
#   link                 what both ends of a room connection share beyond it: ENet,
#                        the connection gate's client half, send budgets, named logs
#   platform, server     the engine (with the client of the room service); the room
#                        server: rooms, their rules, the ENet host
#   platform/localserver the room server run inside the game
#   keys                 the stored-key schema
#   frontend             menus, settings, camera, music, advertising: the game's shell
#   battle               the battle and its HUD
#   campaign             levels, level select, the shop
#   duel                 the online duel
#   content              scenes and templates
#   app                  the keepfall executable
# Besides the ladder:
#   platform/desktop     the window, the renderer and SDL's sound and input: it may
#                        include what the engine may, and only app/ includes it. SDL's
#                        and GL's headers are included nowhere else.
#   tests/, bench/       a folder named after a layer (tests/battle, bench/physics by
#                        the table below) is checked as that layer, its includes of
#                        another test folder as that folder's layer. The game's tests
#                        run the whole game (content's makeGameEngine), so among the
#                        game layers, keys to content, they may include any, and the
#                        desktop backend to look at what it draws (its draw list),
#                        though never SDL or GL themselves. Folders
#                        of no layer (tests/support, tests/bot) are every test's tools.
# Both kinds of include are read, "…" and <…>.
cmake_policy(VERSION 3.25)
set(levels protocol link "platform,server" platform/localserver keys frontend battle campaign duel content app)
set(desktop platform/desktop)
set(game_layers keys frontend battle campaign duel content)
# Test and bench folders whose name is not the layer they test.
set(tested_layers
    "tests/platform/net=platform/localserver"  # the room client's suite runs it against the in-game server
    "bench/core=platform" "bench/nav=platform" "bench/physics=platform"
    "bench/render=platform/desktop" "bench/net=platform/localserver")
set(graphics_headers "SDL2?/|SDL[_.]|GLES[0-9]*/|GL/|EGL/|KHR/")
if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: pass -DROOT=<source tree>")
endif()

string(REPLACE "," ";" layers "${levels}")
list(APPEND layers ${desktop})

# The layer's own files under `base` (the tree, tests or bench): those under its
# folder but not under a layer inside it, nor under a folder of the table.
function(layer_sources base layer out)
  file(GLOB_RECURSE sources ${base}/${layer}/*.cpp ${base}/${layer}/*.h)
  foreach(inner ${layers})
    string(FIND "${inner}" "${layer}/" at)
    if(at EQUAL 0)
      list(FILTER sources EXCLUDE REGEX "^${base}/${inner}/")
    endif()
  endforeach()
  foreach(entry ${tested_layers})
    string(REGEX REPLACE "=.*" "" folder "${entry}")
    list(FILTER sources EXCLUDE REGEX "^${ROOT}/${folder}/")
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# What `layer`'s code may not include: the layers above it and beside it, and the
# desktop backend for all but the program.
set(refused "")
list(LENGTH levels count)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET levels ${i} level)
  string(REPLACE "," ";" beside "${level}")
  set(above "")
  if(i LESS last)
    math(EXPR next "${i} + 1")
    list(SUBLIST levels ${next} -1 above)
    string(REPLACE "," ";" above "${above}")
  endif()
  foreach(layer ${beside})
    set(forbidden ${beside} ${above})
    list(REMOVE_ITEM forbidden ${layer})
    if(NOT layer STREQUAL "app")
      list(APPEND forbidden ${desktop})
    endif()
    set(forbidden_${layer} ${forbidden})
  endforeach()
endforeach()
set(forbidden_${desktop} ${forbidden_platform})
list(REMOVE_ITEM forbidden_${desktop} ${desktop})

# Adds to `refused` every include in `sources` whose path matches `target`, with `note`.
function(refuse_includes sources target note)
  foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]${target}")
    foreach(line ${includes})
      file(RELATIVE_PATH shown ${ROOT} ${source})
      string(STRIP "${line}" line)
      string(APPEND refused "\n  ${shown}: ${line}${note}")
    endforeach()
  endforeach()
  set(refused "${refused}" PARENT_SCOPE)
endfunction()

# Refuses every include in `sources` of a folder in `forbidden`, or of a test or
# bench folder named after one.
function(check_sources sources forbidden)
  if(NOT forbidden OR NOT sources)
    return()
  endif()
  list(JOIN forbidden "|" alternatives)
  refuse_includes("${sources}" "((tests|bench)/)?(${alternatives})/" "")
  set(refused "${refused}" PARENT_SCOPE)
endfunction()

foreach(layer ${layers})
  layer_sources(${ROOT} ${layer} sources)
  check_sources("${sources}" "${forbidden_${layer}}")
endforeach()

# Tests and benches, as the layer they test.
set(tested "")
foreach(base tests bench)
  foreach(layer ${layers})
    list(APPEND tested "${base}/${layer}=${layer}")
  endforeach()
endforeach()
list(APPEND tested ${tested_layers})
foreach(entry ${tested})
  string(REGEX REPLACE "=.*" "" folder "${entry}")
  string(REGEX REPLACE ".*=" "" layer "${entry}")
  if(entry IN_LIST tested_layers)
    file(GLOB_RECURSE sources ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.h)
  else()
    string(REGEX REPLACE "^[a-z]+/" "" inside "${folder}")
    string(REGEX REPLACE "/.*" "" base "${folder}")
    layer_sources(${ROOT}/${base} ${inside} sources)
  endif()
  list(FILTER sources EXCLUDE REGEX "^${ROOT}/tests/layers/")
  set(forbidden ${forbidden_${layer}})
  if(layer IN_LIST game_layers)
    list(REMOVE_ITEM forbidden ${game_layers} ${desktop})
  endif()
  check_sources("${sources}" "${forbidden}")
endforeach()

# SDL and GL: the desktop backend's alone (and its tests' and bench's).
set(everything "")
foreach(top protocol link platform server keys frontend battle campaign duel content app tests bench)
  file(GLOB_RECURSE sources ${ROOT}/${top}/*.cpp ${ROOT}/${top}/*.h)
  list(APPEND everything ${sources})
endforeach()
list(FILTER everything EXCLUDE REGEX "^${ROOT}/tests/layers/")
list(FILTER everything EXCLUDE REGEX "^${ROOT}/((tests|bench)/)?${desktop}/")
list(FILTER everything EXCLUDE REGEX "^${ROOT}/bench/render/")
refuse_includes("${everything}" "(${graphics_headers})" " (SDL and GL belong to ${desktop})")

if(refused)
  message(FATAL_ERROR "A layer includes a layer above or beside it (bottom up: ${levels}; "
                      "${desktop} only for app):${refused}")
endif()
