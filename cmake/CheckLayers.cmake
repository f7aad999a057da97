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
set(levels protocol link "platform,server" platform/localserver keys frontend battle campaign duel content app)
if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: pass -DROOT=<source tree>")
endif()

string(REPLACE "," ";" layers "${levels}")

# The layer's own files: those under its folder but not under a layer inside it.
function(layer_sources layer out)
  file(GLOB_RECURSE sources ${ROOT}/${layer}/*.cpp ${ROOT}/${layer}/*.h)
  foreach(inner ${layers})
    string(FIND "${inner}" "${layer}/" at)
    if(at EQUAL 0)
      list(FILTER sources EXCLUDE REGEX "^${ROOT}/${inner}/")
    endif()
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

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
    if(NOT forbidden)
      continue()
    endif()
    list(JOIN forbidden "|" alternatives)
    layer_sources(${layer} sources)
    foreach(source ${sources})
      file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${alternatives})/")
      foreach(line ${includes})
        file(RELATIVE_PATH shown ${ROOT} ${source})
        string(STRIP "${line}" line)
        string(APPEND refused "\n  ${shown}: ${line}")
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(refused)
  message(FATAL_ERROR "A layer includes a layer above or beside it (bottom up: ${levels}):${refused}")
endif()
