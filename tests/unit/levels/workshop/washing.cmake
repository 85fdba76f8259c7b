# The washing visit's tests.
set(WORKSHOP_WASHING_TESTS Workshop_Tool_AutoWashingTest.cpp Workshop_Tool_SprayerTest.cpp)
# The visit on the shipped game scene and workshop template, in a binary of its own: it needs the service
# layer's plugin classes, as the desktop program has them.
lavimo_test(levels_workshop_washing_tests LABEL workshop
  SOURCES WashingVisitTest.cpp
  LINKS levels_workshop app_options platform_prefs engine_audio engine_templates engine_particles plugins_service)
target_compile_definitions(levels_workshop_washing_tests PRIVATE LAVIMO_STAGED_ASSETS="${LAVIMO_ASSETS_DIR}")
add_dependencies(levels_workshop_washing_tests lavimo_assets)
