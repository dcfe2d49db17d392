#pragma once

#include <QApplication>
#include <functional>
#include <string>

namespace ui {

// Called with what an exception said when one was stopped.
using ExceptionReport = std::function<void(const std::string& what)>;

// Runs `deliver` (the delivery of one event); an exception it lets out is
// given to `report` and the event counts as not handled.
bool DeliverGuarded(const std::function<bool()>& deliver, const ExceptionReport& report);

// The program's application object. An exception that a window's slot lets
// out would unwind through Qt's event loop, which cannot take it, and end
// the program with the user's unsaved words: it is stopped at the delivery
// of its event and told instead, and the program goes on.
class GuardedApplication final : public QApplication {
  public:
    GuardedApplication(int& argc, char** argv);
    // Until set, a stopped exception is only written to standard error.
    void SetReport(ExceptionReport report) { report_ = std::move(report); }
    bool notify(QObject* receiver, QEvent* event) override;

  private:
    ExceptionReport report_;
};

}  // namespace ui
