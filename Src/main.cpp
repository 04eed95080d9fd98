#include "BAS/Core/crSystem.h"
#include "Src/Vellora2App.h"

int main(int argc, char** argv)
{
    return BAS::ProcessEntry(argc, argv, GameMain);
}
