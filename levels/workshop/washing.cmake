# The washing visit: its action, hand tools and automatic wash.
set(WORKSHOP_WASHING_SOURCES WashingComponents.cpp Workshop_Action_Washing.cpp Workshop_Tool_AutoWashing.cpp
    Workshop_Tool_Sprayer.cpp)
