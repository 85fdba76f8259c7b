# The washing visit's tests.
set(WORKSHOP_WASHING_TESTS Workshop_Tool_AutoWashingTest.cpp)
