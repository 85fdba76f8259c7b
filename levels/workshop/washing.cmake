# The washing visit: its action, hand tools and automatic wash.
set(WORKSHOP_WASHING_SOURCES WashingComponents.cpp Workshop_Tool_AutoWashing.cpp)
