# The painting visit's and decoration tool's tests.
set(WORKSHOP_PAINTING_TESTS)
