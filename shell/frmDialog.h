#pragma once
// The About window: the product's name, version and contact lines on the frame it
// shares with the splash, and a "Cancel" button. Not modal and owned by no window: the
// main window stays usable beside it.

#include <QWidget>

class QPushButton;

class frmDialog : public QWidget {
    Q_OBJECT
public:
    frmDialog();

    void Command1_Click();

private:
    QPushButton* command1_ = nullptr;
};
