#include <fstream>
#include <iostream>

#include "dissector/signframe_lua.h"

// Writes the signframe Lua plugin to the file named on the command line; the build
// runs it, so the plugin always carries the tables the bench is built with.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: generate_signframe FILE\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << dissector::SignframeLua(SIGNTOOLS_VERSION);
    out.close();
    if (!out) {
        std::cerr << "generate_signframe: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
