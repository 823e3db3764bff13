/*
 * Turns the command line into options and runs the application with them; its result becomes the
 * exit code, while a parse error returns 2.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const pellix::ParseResult parsed = pellix::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "pellix: %s\n", parsed.error.c_str());
        return 2;
    }
    return pellix::RunApplication(parsed.options);
}
