# The painting visit: its action, the paint brush, the sticker and decoration tools.
set(WORKSHOP_PAINTING_SOURCES PaintingComponents.cpp)
