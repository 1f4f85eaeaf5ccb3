#pragma once
// The splash window: shown while the main window initialises. A key press, or a click
// on its frame, closes it at once.

#include <QWidget>

class QFrame;

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    // Whether it has been drawn since it was shown: some window systems draw a splash
    // as it shows, others only once their exposure event comes back.
    bool Painted() const { return painted_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFrame* frame1_ = nullptr;
    bool painted_ = false;
};
