#include <cstdio>

#include "BAS/Core/crSystem.h"
#include "Src/Vellora2App.h"

int main(int argc, char** argv)
{
    // Script output reaches a pipe or a file line by line, as the log does.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    return BAS::ProcessEntry(argc, argv, GameMain);
}
