#pragma once
// The script table "HighScore": local scores per map, the online list
// fetched from the list page, submissions and the human-readable page. The
// three server addresses are the [HighScore] keys ListPage, ViewPage and
// SubmitServer of the configuration; without them fetching and submitting
// fail at once.
#include "BAS/Core/crDateTime.h"

struct lua_State;

void OpenHighScoreLib(lua_State* L);

// Tests replace the local clock that the six-hour rule reads; null restores it.
void SetHighScoreClock(BAS::DateTime (*pfnNow)());
// Drops the online list, the download and the submission.
void ResetHighScoreState();
