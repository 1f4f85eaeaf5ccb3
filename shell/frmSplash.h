#pragma once
// The splash window: shown while the main window initialises. A key press, or a click
// on its frame, closes it at once.

#include <QWidget>

class QFrame;

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFrame* frame1_ = nullptr;
};

// Fills an About or splash frame with the product's name, version and contact lines.
void FillAboutFrame(QFrame* frame);
