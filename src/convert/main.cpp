// ztmca-convert: spectrum files between this program's format and the exchange formats.
#include <iostream>
#include <string>
#include <vector>

#include "formats/convert_command.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return ztmca::RunConvert(args, std::cout, std::cerr);
}
