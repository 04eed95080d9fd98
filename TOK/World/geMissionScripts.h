#pragma once
// The mission scripts around a realm's life, run in the script table "game"
// of the main state: the autorun after a realm is made, the autodone before
// it goes. A script error goes to the console and is not raised.
namespace TOK {

void RunMissionAutorun();
void RunMissionAutodone();

} // namespace TOK
