#pragma once
// The one owner of Picture2's mouse events. A press goes to the viewport's pan when the
// middle button makes it, otherwise to the engine's dispatcher, whose full-screen branch
// hands it on to the views; a move drags the picture and then moves the rubber band; a
// release ends the pan.

#include "document/Viewport.h"
#include "document/WindowViews.h"
#include "measure/MeasureModule.h"

#include <functional>

namespace document {

class SurfaceGestures {
public:
    SurfaceGestures(measure::MeasureModule& module, Viewport& view, WindowViews& views);

    // A left or right press that another part takes before the engine sees it (the
    // placing of a scale bar): true when taken.
    std::function<bool(int button, float x, float y)> TakePress;

    void Picture2_MouseDown(int button, int shift, float x, float y);
    void Picture2_MouseMove(int buttons, int shift, float x, float y);
    void Picture2_MouseUp(int button, int shift, float x, float y);

private:
    measure::MeasureModule& module;
    Viewport& view;
};

} // namespace document
