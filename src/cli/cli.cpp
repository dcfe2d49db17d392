#include "cli/cli.h"

#include <ostream>

namespace cli {

int Run(const std::vector<std::string>& args, std::istream&, std::ostream&, std::ostream& err,
        platform::Platform&) {
    err << "unknown command" << (args.empty() ? "" : ": " + args[0]) << "\n";
    return 2;
}

}  // namespace cli
