// The reference for the program's start-up: the least a Qt Widgets program
// with one text box does to be on screen and idle. Measured the same way as
// the program's --report-ready: from the start of main to the first idle
// moment after the window is shown, with the resident memory then.

#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

long long MillisecondsNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

long long EpochMicroseconds() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

long ResidentKb() {
    long kb = 0;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) kb = std::atol(line.c_str() + 6);
    return kb;
}

}  // namespace

int main(int argc, char* argv[]) {
    const long long startedMs = MillisecondsNow();
    QApplication app(argc, argv);
    QMainWindow window;
    auto* text = new QPlainTextEdit(&window);
    text->setPlainText(QStringLiteral("Today I wrote a line."));
    window.setCentralWidget(text);
    window.resize(640, 480);
    window.show();
    QTimer::singleShot(0, &app, [startedMs] {
        QApplication::processEvents();
        std::printf("ready_ms=%lld rss_kb=%ld ready_epoch_us=%lld\n", MillisecondsNow() - startedMs,
                    ResidentKb(), EpochMicroseconds());
        std::fflush(stdout);
        std::_Exit(0);
    });
    return QApplication::exec();
}
