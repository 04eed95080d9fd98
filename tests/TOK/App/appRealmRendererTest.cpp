// What the renderer is told when a realm stops being drawn.
#include <gtest/gtest.h>

#include "TOK/App/appGame.h"
#include "TOK/App/appGlobals.h"
#include "tests/TOK/RecordingRenderEngine.h"

namespace {

// Adds the map data release to the calls recorded by the base class, so its place among them can
// be checked.
class ReleaseNotingEngine : public RecordingRenderEngine {
public:
    void ReleaseMapRenderData() override { Note("ReleaseMapRenderData"); }
};

TEST(RealmRenderer, DetachingCollectsTheDeferredRenderObjectsBeforeTheMapDataGoes)
{
    ReleaseNotingEngine engine;
    TOK::Game game;
    g_pGame = &game;
    g_pRenderEngine = &engine;
    TOK::DetachRealmFromRenderer();
    // Both globals point at local objects and are cleared before those go out of scope.
    g_pRenderEngine = nullptr;
    g_pGame = nullptr;
    EXPECT_EQ(engine.m_calls, (std::vector<std::string>{"CollectAll", "ReleaseMapRenderData"}));
}

} // namespace
