#pragma once
// An engine over the fake main window, initialised as the real window initialises it,
// with a picture shown at 100%.

#include "FakePlatform.h"

#include "measure/MeasureModule.h"

#include <gtest/gtest.h>

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() : m(ui.controls)
    {
        m.InitialiseMeasurementState();
        m.State.ZoomFactor = 1;
    }

    void Press(float x, float y, int button = 1) { m.Picture2_MouseDown(button, 0, x, y); }

    // Calibrates with two presses and a typed answer.
    void Calibrate(float x1, float y1, float x2, float y2, const std::string& answer)
    {
        m.Command3_Click();
        Press(x1, y1);
        ui.InputBox.answers.push_back(answer);
        Press(x2, y2);
    }

    // Chooses the 2D (Cancel) or 3D (OK) distance.
    void ChooseDistance(bool threeD)
    {
        ui.MsgBox.answers.push_back(threeD ? platform::MessageBox::Ok : platform::MessageBox::Cancel);
        m.Command4_Click();
    }

    const fake::ShownMessage& LastMessage() const { return ui.MsgBox.shown.back(); }

    fake::MainWindow ui;
    measure::MeasureModule m;
};
