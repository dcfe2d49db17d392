/*
 * Runs the program's start behind a splash picture. The first show queues LoadMainWindow on the
 * event loop; it loads the main window, keeps the result in loaded_ and closes the splash.
 * closeEvent then reads loaded_ and either shows the main window or emits StartFailed.
 */
#include "ui/shell/frmHello.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/qt/dialog_background.h"
#include "ui/common/look.h"
#include "ui/common/ui_context.h"
#include "ui/shell/mdiQMMain.h"

namespace ui {

namespace {
constexpr const char* kSplashFile = "Splash.bmp";
}  // namespace

frmHello::frmHello(UiContext& ctx, mdiQMMain* mainWindow)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), ctx_(ctx), main_(mainWindow) {
    setObjectName("frmHello");
    picHello = new QLabel(this);
    picHello->setObjectName("picHello");
    picHello->setAlignment(Qt::AlignCenter);
    // The main window has not read ProgramDir yet: a directory given on the
    // command line is already there, otherwise it is the current directory.
    std::string programDir = ctx_.state().ProgramDir;
    const QPixmap picture = LoadProgramPicture(ctx_.platform.files, programDir, kSplashFile);
    if (picture.isNull()) {
        picHello->setText(QStringLiteral("Quillmark 2.0"));
        QFont big = picHello->font();
        big.setPointSize(24);
        picHello->setFont(big);
        picHello->setMinimumSize(400, 240);
    } else {
        picHello->setPixmap(picture);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picHello);
    adjustSize();
    platform::CentreOnScreen(this);
}

void frmHello::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!started_) {
        started_ = true;
        // The zero timer fires only once control is back in the event loop, so the show finishes
        // before the load begins; started_ keeps a later show from loading again.
        QTimer::singleShot(0, this, &frmHello::LoadMainWindow);
    }
}

void frmHello::LoadMainWindow() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Paints at once: a queued paint would have to wait for the event loop while Load runs.
    picHello->repaint();
    loaded_ = main_->Load();
    QApplication::restoreOverrideCursor();
    close();
}

void frmHello::closeEvent(QCloseEvent* event) {
    event->accept();
    // loaded_ starts as false, so a close before Load has succeeded also emits StartFailed.
    if (loaded_) {
        main_->show();
    } else {
        emit StartFailed();
    }
}

}  // namespace ui
