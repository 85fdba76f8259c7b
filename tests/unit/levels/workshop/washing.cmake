# The washing visit's tests.
set(WORKSHOP_WASHING_TESTS)
