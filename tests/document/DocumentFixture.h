#pragma once
// The whole program logic over the fake main window: the engine, the document, its
// view, the views, the output commands and the gesture owner, wired as the real window
// wires them, with the main window initialised.

#include "FakePlatform.h"

#include "document/MainWindowInitialiser.h"
#include "document/PictureDocument.h"
#include "document/PictureOutput.h"
#include "document/SurfaceGestures.h"
#include "document/Viewport.h"
#include "document/WindowViews.h"

#include <gtest/gtest.h>

class DocumentFixture : public ::testing::Test {
protected:
    DocumentFixture()
        : m(ui.controls), view(m, ui.controls), doc(m, view, ui.controls), output(m, view, doc, ui.controls),
          views(m, view, ui.controls), gestures(m, view, views)
    {
        ui.HScroll1.onChange = [this] { view.HScroll1_Change(); };
        ui.VScroll1.onChange = [this] { view.VScroll1_Change(); };
        ui.cboLineWidth.onChange = [this] { m.cboLineWidth_Change(); };
        ui.frmMain.onResize = [this] { view.Form_Resize(); };
        document::InitialiseMainWindow(m, view, doc, ui.controls);
    }

    void Paste(platform::PicturePtr picture)
    {
        ui.clipboard.picture = std::move(picture);
        doc.mnuEditPaste_Click();
    }

    void Press(float x, float y, int button = 1) { gestures.Picture2_MouseDown(button, 0, x, y); }
    void Release(int button) { gestures.Picture2_MouseUp(button, 0, 0, 0); }

    fake::MainWindow ui;
    measure::MeasureModule m;
    document::Viewport view;
    document::PictureDocument doc;
    document::PictureOutput output;
    document::WindowViews views;
    document::SurfaceGestures gestures;
};
