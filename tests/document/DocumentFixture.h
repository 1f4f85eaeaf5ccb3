#pragma once
// The whole program logic over the fake main window, built as the real window builds it
// (one Program), with the fakes' change events routed as the window routes them and the
// main window initialised. The short names reach the program's parts.

#include "FakePlatform.h"

#include "document/Program.h"

#include <gtest/gtest.h>

class DocumentFixture : public ::testing::Test {
protected:
    DocumentFixture()
        : program(ui.controls, nullptr, [] { return std::time_t(1796000000); }), m(program.Module), view(program.View),
          doc(program.Document), output(program.Output), views(program.Views), gestures(program.Gestures),
          log(program.Log)
    {
        ui.HScroll1.onChange = [this] { view.HScroll1_Change(); };
        ui.VScroll1.onChange = [this] { view.VScroll1_Change(); };
        ui.cboLineWidth.onChange = [this] { m.cboLineWidth_Change(); };
        ui.frmMain.onResize = [this] { view.Form_Resize(); };
        program.InitialiseMainWindow();
    }

    void Paste(platform::PicturePtr picture)
    {
        ui.clipboard.picture = std::move(picture);
        doc.mnuEditPaste_Click();
    }

    void Press(float x, float y, int button = 1) { gestures.Picture2_MouseDown(button, 0, x, y); }
    void Release(int button) { gestures.Picture2_MouseUp(button, 0, 0, 0); }

    // A scale of `answer` over a 100-pixel line from (10, 10), at the zoom in force.
    void Calibrate(const std::string& answer)
    {
        m.Command3_Click();
        Press(10, 10);
        ui.InputBox.answers.push_back(answer);
        Press(110, 10);
    }

    fake::MainWindow ui;
    document::Program program;
    measure::MeasureModule& m;
    document::Viewport& view;
    document::PictureDocument& doc;
    document::PictureOutput& output;
    document::WindowViews& views;
    document::SurfaceGestures& gestures;
    measure::ResultsLog& log;
};
