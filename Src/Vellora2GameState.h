#pragma once
// The game's state machine: a loaded game starts with the camera locked.
#include "TOK/App/appGameState.h"

class CVellora2GameState : public TOK::GameState {
public:
    void Load(const std::string& strPath) override;
};
