// The program's style: the pictures it makes itself are the toolkit's own,
// pixel for pixel, and neither they nor a diary window of the workspace
// make Qt map an image-format plugin.

#include <QDir>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyleFactory>
#include <QtTest>
#include <fstream>
#include <memory>
#include <string>

#include "ui/common/program_style.h"

namespace {

// The image-format plugins this process has mapped.
QStringList MappedImagePlugins() {
    // The kernel lists a library once for each mapped segment, hence the check for duplicates.
    std::ifstream maps("/proc/self/maps");
    QStringList found;
    for (std::string line; std::getline(maps, line);) {
        // Addresses, permissions, offset, device and inode contain no slash, so the first one on
        // the line starts the path.
        const std::size_t path = line.find('/');
        if (path == std::string::npos || line.find("/imageformats/") == std::string::npos) continue;
        const QString file = QString::fromStdString(line.substr(path));
        if (!found.contains(file)) found << file;
    }
    return found;
}

// A directory that doesn't exist lists no files, so it counts as nothing installed.
bool ImagePluginsInstalled() {
    const QDir dir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/imageformats");
    return !dir.entryList(QDir::Files).isEmpty();
}

const QStyle::StandardPixmap kTitleBarPictures[] = {
    QStyle::SP_TitleBarMenuButton,   QStyle::SP_TitleBarMinButton,   QStyle::SP_TitleBarMaxButton,
    QStyle::SP_TitleBarNormalButton, QStyle::SP_TitleBarCloseButton,
};

}  // namespace

class ProgramStyleTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    // First: the toolkit's own style, asked later, maps the plugins.
    void aDiaryWindowMapsNoImagePlugin();
    void picturesAreTheToolkitsOwn_data();
    void picturesAreTheToolkitsOwn();
};

// Runs before the other slots, so each window is built under this style. The application takes
// ownership of it.
void ProgramStyleTest::initTestCase() { QApplication::setStyle(new ui::ProgramStyle); }

void ProgramStyleTest::aDiaryWindowMapsNoImagePlugin() {
    if (!ImagePluginsInstalled()) QSKIP("no image-format plugin is installed here");
    // A plugin stays mapped once loaded, so the list must be empty at the start for the last check
    // to tell anything about the windows made in between.
    QVERIFY2(MappedImagePlugins().isEmpty(), qPrintable(MappedImagePlugins().join(", ")));
    // The main window's workspace with the diary window in it, as the
    // program shows a diary: frameless and maximised.
    QMainWindow main;
    auto* workspace = new QMdiArea(&main);
    main.setCentralWidget(workspace);
    main.resize(640, 480);
    main.show();
    QMdiSubWindow* diary =
        workspace->addSubWindow(new QWidget, Qt::SubWindow | Qt::FramelessWindowHint);
    diary->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // Grabbing paints the window and its children into a pixmap, so the drawing has surely taken
    // place before the plugins are looked at.
    QVERIFY(!main.grab().isNull());
    // Its system menu's pictures, drawn.
    for (QStyle::StandardPixmap picture : kTitleBarPictures) {
        // An icon can put off loading until a pixmap is asked for, so holding it is not enough: a
        // small and a large size are both fetched.
        const QIcon icon = QApplication::style()->standardIcon(picture, nullptr, diary);
        QVERIFY(!icon.pixmap(16, 16).isNull());
        QVERIFY(!icon.pixmap(64, 64).isNull());
    }
    QVERIFY2(MappedImagePlugins().isEmpty(), qPrintable(MappedImagePlugins().join(", ")));
}

// The enum value travels as an int and is cast back in the test.
void ProgramStyleTest::picturesAreTheToolkitsOwn_data() {
    QTest::addColumn<int>("picture");
    QTest::newRow("title bar menu") << static_cast<int>(QStyle::SP_TitleBarMenuButton);
    QTest::newRow("maximise") << static_cast<int>(QStyle::SP_TitleBarMaxButton);
}

void ProgramStyleTest::picturesAreTheToolkitsOwn() {
    QFETCH(int, picture);
    const auto which = static_cast<QStyle::StandardPixmap>(picture);
    auto* ours = qobject_cast<QProxyStyle*>(QApplication::style());
    QVERIFY(ours != nullptr);
    // A second instance of the base style, created by name. The one inside the proxy sends calls
    // back through the proxy, so comparing with it could compare our pictures with themselves.
    const std::unique_ptr<QStyle> toolkits(QStyleFactory::create(ours->baseStyle()->name()));
    QVERIFY(toolkits != nullptr);
    const QIcon mine = ours->standardIcon(which);
    const QIcon theirs = toolkits->standardIcon(which);
    QCOMPARE(mine.availableSizes(), theirs.availableSizes());
    // The sizes go below, between and above the usual icon sizes, so scaling is compared as well
    // as the stored pictures; the modes bring in the disabled and selected variants.
    for (int size : {8, 16, 20, 24, 32, 48, 64, 100}) {
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
            const QImage a = mine.pixmap(QSize(size, size), mode).toImage();
            const QImage b = theirs.pixmap(QSize(size, size), mode).toImage();
            QVERIFY2(a == b,
                     qPrintable(QString("differs at %1 pixels, mode %2").arg(size).arg(mode)));
        }
    }
}

QTEST_MAIN(ProgramStyleTest)
#include "ProgramStyleTest.moc"
