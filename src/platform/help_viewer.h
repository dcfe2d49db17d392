#pragma once

#include <string>

namespace platform {

// The viewer of the program's help file.
class HelpViewer {
  public:
    virtual ~HelpViewer() = default;
    virtual void ShowContents(const std::string& helpFile) = 0;
    // An empty keyword opens the viewer's search box.
    virtual void Search(const std::string& helpFile, const std::string& keyword) = 0;
    virtual void HelpOnHelp() = 0;
    // The F1 key: the topic `topic` of the help file, the contents when the
    // file has no such topic.
    virtual void ShowTopic(const std::string& helpFile, const std::string& topic) = 0;
};

}  // namespace platform
