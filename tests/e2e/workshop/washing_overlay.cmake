# Builds an asset folder that is the staged one (linked, not copied) plus a game scene whose workshop is the
# workshop core level: the real game's scene with its level list changed. The road makes the car dirty only when
# it is entered from the menu, so the scene starts there as the game does, and the workshop, entered from the
# road, runs its washing visit on the dirty car.
# -DSRC=<staged assets> -DDST=<folder to make>
file(REMOVE_RECURSE "${DST}")
file(MAKE_DIRECTORY "${DST}/Scenes")
file(GLOB entries RELATIVE "${SRC}" "${SRC}/*")
foreach(entry IN LISTS entries)
  if(NOT entry STREQUAL "Scenes")
    file(CREATE_LINK "${SRC}/${entry}" "${DST}/${entry}" SYMBOLIC)
  endif()
endforeach()
file(GLOB scenes RELATIVE "${SRC}/Scenes" "${SRC}/Scenes/*")
foreach(scene IN LISTS scenes)
  file(CREATE_LINK "${SRC}/Scenes/${scene}" "${DST}/Scenes/${scene}" SYMBOLIC)
endforeach()
file(READ "${SRC}/Scenes/Game.json" game)
string(REPLACE "\"Levels/Workshop\"" "\"Levels/WorkshopCore\"" visit "${game}")
if(visit STREQUAL game OR NOT visit MATCHES "\"startFrom\": \"Menu\"")
  message(FATAL_ERROR "washing_overlay.cmake: ${SRC}/Scenes/Game.json no longer starts in the menu and names the workshop as expected")
endif()
file(WRITE "${DST}/Scenes/WashingVisit.json" "${visit}")
