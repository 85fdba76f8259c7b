# Builds an asset folder that is the staged one (linked, not copied) plus a game scene whose workshop is the
# workshop core level and a menu that leads straight to it: the game starts in the menu, whose car selection
# caches the chosen car's pictures as it does before the road, and the car picked there drives into the
# workshop's painting visit (entered from the menu, not from its washing visit).
# -DSRC=<staged assets> -DDST=<folder to make>
file(REMOVE_RECURSE "${DST}")
file(MAKE_DIRECTORY "${DST}/Scenes" "${DST}/Levels")
foreach(folder "" "Scenes" "Levels")
  file(GLOB entries RELATIVE "${SRC}/${folder}" "${SRC}/${folder}/*")
  foreach(entry IN LISTS entries)
    if(folder STREQUAL "" AND (entry STREQUAL "Scenes" OR entry STREQUAL "Levels"))
      continue()
    endif()
    if(NOT (folder STREQUAL "Levels" AND entry STREQUAL "Menu.json"))
      file(CREATE_LINK "${SRC}/${folder}/${entry}" "${DST}/${folder}/${entry}" SYMBOLIC)
    endif()
  endforeach()
endforeach()
file(READ "${SRC}/Scenes/Game.json" game)
string(REPLACE "\"Levels/Workshop\"" "\"Levels/WorkshopCore\"" visit "${game}")
file(READ "${SRC}/Levels/Menu.json" menu)
string(REPLACE "\"nextLevel\": \"Introduction\"" "\"nextLevel\": \"Workshop\"" menuToWorkshop "${menu}")
if(visit STREQUAL game OR menuToWorkshop STREQUAL menu OR NOT visit MATCHES "\"startFrom\": \"Menu\"")
  message(FATAL_ERROR "painting_overlay.cmake: ${SRC}/Scenes/Game.json or Levels/Menu.json no longer name the menu, "
                      "its next level and the workshop as expected")
endif()
file(WRITE "${DST}/Scenes/PaintingVisit.json" "${visit}")
file(WRITE "${DST}/Levels/Menu.json" "${menuToWorkshop}")
