# Builds an asset folder that is the staged one (linked, not copied) with a menu that leads straight to the
# workshop: the game starts in the menu, whose car selection caches the chosen car's pictures as it does before the
# road, and the car picked there drives into the workshop's painting visit (entered from the menu, not from its
# washing visit).
# -DSRC=<staged assets> -DDST=<folder to make>
file(REMOVE_RECURSE "${DST}")
file(MAKE_DIRECTORY "${DST}/Levels")
foreach(folder "" "Levels")
  file(GLOB entries RELATIVE "${SRC}/${folder}" "${SRC}/${folder}/*")
  foreach(entry IN LISTS entries)
    if(folder STREQUAL "" AND entry STREQUAL "Levels")
      continue()
    endif()
    if(NOT (folder STREQUAL "Levels" AND entry STREQUAL "Menu.json"))
      file(CREATE_LINK "${SRC}/${folder}/${entry}" "${DST}/${folder}/${entry}" SYMBOLIC)
    endif()
  endforeach()
endforeach()
file(READ "${SRC}/Levels/Menu.json" menu)
string(REPLACE "\"nextLevel\": \"Introduction\"" "\"nextLevel\": \"Workshop\"" menuToWorkshop "${menu}")
if(menuToWorkshop STREQUAL menu)
  message(FATAL_ERROR "painting_overlay.cmake: ${SRC}/Levels/Menu.json no longer names its next level as expected")
endif()
file(WRITE "${DST}/Levels/Menu.json" "${menuToWorkshop}")
