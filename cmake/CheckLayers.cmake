# cmake -DROOT=<tree> -P CheckLayers.cmake: fails when a layer's code includes a
# layer above it. The layers, bottom up: each may include only those before it.
#   protocol   the room service's wire protocol
#   server     the room server: rooms, their rules, the ENet host
#   platform   the engine
#   keys       the stored-key schema
#   frontend   menus, settings, camera, music, advertising: the game's shell
#   battle     the battle and its HUD
#   campaign   levels, level select, the shop
#   duel       the online duel
#   content    scenes and templates
#   app        the keepfall executable
set(layers protocol server platform keys frontend battle campaign duel content app)
if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: pass -DROOT=<source tree>")
endif()
set(upward "")
list(LENGTH layers count)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET layers ${i} layer)
  list(SUBLIST layers ${i} -1 above)
  list(REMOVE_AT above 0)
  if(NOT above)
    continue()
  endif()
  list(JOIN above "|" alternatives)
  file(GLOB_RECURSE sources ${ROOT}/${layer}/*.cpp ${ROOT}/${layer}/*.h)
  foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${alternatives})/")
    foreach(line ${includes})
      file(RELATIVE_PATH shown ${ROOT} ${source})
      string(STRIP "${line}" line)
      string(APPEND upward "\n  ${shown}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(upward)
  message(FATAL_ERROR "A layer includes a layer above it (bottom up: ${layers}):${upward}")
endif()
