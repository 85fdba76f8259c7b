# The painting visit's and decoration tool's tests.
set(WORKSHOP_PAINTING_TESTS PaintingVisitTest.cpp PaintingBrushTest.cpp Workshop_Tool_DecorationTest.cpp)
