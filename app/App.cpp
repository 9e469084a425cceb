#include "app/App.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace app {

int Main(int argc, char** argv) {
    CLI::App cli{"Ironbore: a drill train against the zombie hordes"};
    bool headless = false;
    cli.add_flag("--headless", headless, "Run without a window at a fixed step");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }
    return 0;
}

} // namespace app
