#pragma once

#include <string>

namespace platform {

// The system clipboard, text only. Texts are Windows-1252 with CR LF line
// breaks, as the core holds them.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    virtual void Clear() = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual std::string Text() const = 0;
};

}  // namespace platform
