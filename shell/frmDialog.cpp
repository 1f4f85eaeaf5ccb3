#include "shell/frmDialog.h"

#include "shell/AboutFrame.h"
#include "shell/ToolIcons.h"
#include "shell/Twips.h"

#include <QFrame>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

// Qt::Tool keeps it out of the task bar; the hints leave a title bar with a close box
// and no minimize or maximize button.
frmDialog::frmDialog()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmDialog"));
    setWindowTitle(QStringLiteral("About box"));
    setWindowIcon(shell::MakeAboutIcon());
    setFixedSize(shell::AboutWidth, shell::AboutHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    QFrame* frame1 = shell::MakeAboutFrame(this);
    command1_ = new QPushButton(QStringLiteral("Cancel"), frame1);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setGeometry(shell::TwipsRect(240, 2400, 1695, 372));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10.5);
    font.setBold(true);
    command1_->setFont(font);
    connect(command1_, &QPushButton::clicked, this, &frmDialog::Command1_Click);
}

void frmDialog::Command1_Click() { close(); }
