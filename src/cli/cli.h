#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace cli {

// Runs one quillmark-cli command line (without the program name) against the
// given platform. Output goes to `out`, messages to `err`, input text comes
// from `in`. Returns the exit code: 0 done, 1 refused, 2 usage, 3 file failure.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err, platform::Platform& platform);

}  // namespace cli
