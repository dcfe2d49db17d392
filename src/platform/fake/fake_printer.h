#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/printing/page_surface.h"
#include "platform/printer.h"

namespace platform {

// One text drawn on a recording surface, where and how.

struct Drawn {
    int page = 0;
    double x = 0;
    double y = 0;
    double height = 0;
    std::string text;
    core::PrintFont font;
    std::uint32_t color = 0;
};

// A page surface that records what is drawn where, with simple metrics: every
// character is `charWidth` inches wide (a blank too) and a line is
// size / 60 inches high (a 10-point line one sixth of an inch).
class RecordingSurface final : public core::PageSurface {
  public:
    explicit RecordingSurface(double pageHeight = 10.0, double charWidth = 0.1)
        : pageHeight_(pageHeight), charWidth_(charWidth) {}

    void SetFont(const core::PrintFont& font) override { font_ = font; }
    void SetColor(std::uint32_t bgr) override { color_ = bgr; }
    double TextWidth(std::string_view text) override {
        return static_cast<double>(text.size()) * charWidth_;
    }
    double TextHeight(std::string_view) override { return LineHeight(); }
    double PageHeight() const override { return pageHeight_; }
    double CurrentY() const override { return y_; }
    bool Print(std::string_view text, bool lineEnd) override {
        if (failPrintAt_ >= 0 && prints_++ == failPrintAt_) return false;
        bool cr = !text.empty() && text.back() == '\r';
        if (cr) text.remove_suffix(1);
        if (!text.empty()) {
            drawn.push_back({page_, x_, y_, LineHeight(), std::string(text), font_, color_});
            x_ += TextWidth(text);
        }
        if (cr || lineEnd) {
            x_ = 0;
            y_ += LineHeight();
        }
        return true;
    }
    bool NewPage() override {
        ++page_;
        x_ = y_ = 0;
        return true;
    }
    bool End() override {
        ++ends;
        return endResult;
    }
    void Discard() override { ++discards; }

    // The drawn texts in order, one string each.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const Drawn& d : drawn) out.push_back(d.text);
        return out;
    }
    int Pages() const { return drawn.empty() ? 0 : drawn.back().page + 1; }
    void FailPrintAt(int call) { failPrintAt_ = call; }

    std::vector<Drawn> drawn;
    int ends = 0;
    int discards = 0;
    bool endResult = true;

  private:
    double LineHeight() const { return font_.size / 60.0; }
    double pageHeight_;
    double charWidth_;
    core::PrintFont font_;
    std::uint32_t color_ = 0;
    int page_ = 0;
    double x_ = 0;
    double y_ = 0;
    int failPrintAt_ = -1;
    int prints_ = 0;
};

// A printer whose jobs draw on recording surfaces, kept for the test. It can
// decline a job (as a user who picks no PDF file) or fail to start one, and
// calls `onPrint` with the count of texts drawn so far in the job, so a test
// can act in the middle of a run.
class FakePrinter final : public Printer {
  public:
    void Setup() override { ++setups; }
    std::unique_ptr<core::PageSurface> StartJob(bool& declined) override {
        declined = decline;
        if (decline || fail) return nullptr;
        jobs.push_back(std::make_unique<RecordingSurface>(pageHeight, charWidth));
        return std::make_unique<Job>(*this, *jobs.back());
    }

    int setups = 0;
    bool decline = false;
    bool fail = false;
    double pageHeight = 10.0;
    double charWidth = 0.1;
    std::function<void(int prints)> onPrint;
    std::vector<std::unique_ptr<RecordingSurface>> jobs;

  private:
    class Job final : public core::PageSurface {
      public:
        Job(FakePrinter& printer, RecordingSurface& to) : p_(printer), to_(to) {}
        void SetFont(const core::PrintFont& f) override { to_.SetFont(f); }
        void SetColor(std::uint32_t c) override { to_.SetColor(c); }
        double TextWidth(std::string_view t) override { return to_.TextWidth(t); }
        double TextHeight(std::string_view t) override { return to_.TextHeight(t); }
        double PageHeight() const override { return to_.PageHeight(); }
        double CurrentY() const override { return to_.CurrentY(); }
        bool Print(std::string_view t, bool e) override {
            const bool ok = to_.Print(t, e);
            if (p_.onPrint) p_.onPrint(++prints_);
            return ok;
        }
        bool NewPage() override { return to_.NewPage(); }
        bool End() override { return to_.End(); }
        void Discard() override { to_.Discard(); }

      private:
        FakePrinter& p_;
        RecordingSurface& to_;
        int prints_ = 0;
    };
};

}  // namespace platform
