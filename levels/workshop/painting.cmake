# The painting visit: its action, the paint brush, the sticker and decoration tools.
set(WORKSHOP_PAINTING_SOURCES PaintingComponents.cpp Workshop_Action_Painting.cpp Workshop_Tool_PaintBrush.cpp
    Workshop_Tool_Decoration.cpp)
