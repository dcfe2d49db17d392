/*
 * Sends each event's delivery through a try block, so that an exception becomes a line on standard
 * error, a call to the report and a result of false.
 */
#include "ui/common/guarded_application.h"

#include <cstdio>
#include <exception>

namespace ui {

bool DeliverGuarded(const std::function<bool()>& deliver, const ExceptionReport& report) {
    std::string what;
    try {
        return deliver();
    } catch (const std::exception& e) {
        // Copied because the exception is gone once the handler ends.
        what = e.what();
    } catch (...) {
        what = "an exception of unknown type";
    }
    std::fprintf(stderr, "quillmark: a command was stopped by an unexpected error: %s\n",
                 what.c_str());
    if (report) report(what);
    return false;
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    return DeliverGuarded([&] { return QApplication::notify(receiver, event); }, report_);
}

}  // namespace ui
