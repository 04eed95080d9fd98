#pragma once
// How an object walks: the entity state its class names under "walk_state",
// and the time one step of that state takes.
#include <cstdint>

namespace TOK {

class GameObject;
struct EntityState;

// Null without a class member, an entity or such a state.
const EntityState* GetWalkState(const GameObject& object);
// The animation duration at the state's speed; 0 for a speed of 0, whose
// steps take no time.
int32_t GetStepTime(const EntityState& state);

} // namespace TOK
