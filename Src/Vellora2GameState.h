#pragma once
// The game's state machine: a loaded game starts with the camera locked, and
// a realm that begins is named on standard output, as there is no screen yet.
#include "TOK/App/appGameState.h"

class CVellora2GameState : public TOK::GameState {
public:
    void Begin() override;
    void Load(const std::string& strPath) override;
};
