#pragma once

namespace platform {

// Progress of a long operation, and the user's request to stop it. The
// operation calls Step once per unit of work; Step lets pending user events
// run, so a Cancel button can be pressed.
class Progress {
  public:
    virtual ~Progress() = default;
    virtual void Start(int minimum, int maximum, int value) = 0;
    virtual void Step(int value) = 0;
    virtual bool CancelRequested() const = 0;
    virtual void Finish() = 0;
};

// For callers that show no progress.
class NoProgress final : public Progress {
  public:
    void Start(int, int, int) override {}
    void Step(int) override {}
    bool CancelRequested() const override { return false; }
    void Finish() override {}
};

}  // namespace platform
