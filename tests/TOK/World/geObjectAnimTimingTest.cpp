// Animation timing: the entity's duration and action moment at the state's
// and the object's speed, and the three answers of where the loop stands.
#include <memory>

#include "tests/TOK/ObjectFixture.h"

namespace {

using namespace TOK;

class ObjectAnimTimingTest : public ObjectFixture {
protected:
    // Builds a one-state entity and binds an object to it. The state tables are global, so
    // TearDown has to put them back for later tests.
    void SetUp() override
    {
        ObjectFixture::SetUp();
        StartSession();
        g_entityTables.m_nIdleState = 0;
        g_entityTables.m_stateNames = {"idle"};
        g_entityTables.m_nStates = 1;
        Entity& dancer = AddEntity("Dancer", false);
        dancer.m_nStates = 1;
        dancer.m_pStates = std::make_unique<EntityState[]>(1);
        m_pState = &dancer.m_pStates[0];
        m_pObject.reset(CreateGameObject("CObject"));
        m_pObject->BindEntity(BAS::StringKey("Dancer"), false);
    }

    void TearDown() override
    {
        // The object goes first, while the entity and state tables it was bound to are still
        // filled.
        m_pObject.reset();
        g_entityTables.m_nIdleState = -1;
        g_entityTables.m_stateNames.clear();
        g_entityTables.m_nStates = 0;
        ObjectFixture::TearDown();
    }

    // Points into the state array owned by the entity; tests change timings through it after the
    // object is bound.
    EntityState* m_pState = nullptr;
    std::unique_ptr<GameObject> m_pObject;
};

TEST_F(ObjectAnimTimingTest, TimesFollowSpeedsAndLoopPosition)
{
    struct Case {
        int32_t tDuration, tAction, iStateSpeed, iObjectSpeed, tElapsed;
        // Effective times are the raw time * 100 / state speed * 100 / object speed. The time from
        // the start counts the current millisecond: (elapsed + 1) modulo the duration, and the
        // time to the end is the duration minus that.
        int32_t tEffDuration, tEffAction, tToAction, tToEnd, tFromStart;
    };
    // With duration 1000, action 300 and 2400 elapsed, the loop stands at 400: the action has
    // passed, so the next one is 300 - 400 + 1000 = 900 away, 401 have run and 599 remain. At 999
    // elapsed the count wraps to 0 and a full 1000 remain. In the last row 2,000,000,000 still
    // fits below the int32_t limit of 2,147,483,647.
    const Case cases[] = {
        {1000, 300, 100, 100, 0, 1000, 300, 300, 999, 1},
        {1000, 300, 100, 100, 400, 1000, 300, 900, 599, 401},
        {1000, 300, 100, 100, 300, 1000, 300, 0, 699, 301},
        {1000, 300, 100, 100, 999, 1000, 300, 301, 1000, 0},
        {1000, 300, 100, 100, 2400, 1000, 300, 900, 599, 401},
        {1000, 300, 200, 100, 0, 500, 150, 150, 499, 1},
        {1000, 300, 100, 50, 0, 2000, 600, 600, 1999, 1},
        {1000, -1, 100, 100, 100, 1000, -1, 0, 899, 101},
        // A faster object truncates "no action moment" to the loop's start.
        {1000, -1, 100, 200, 100, 500, 0, 400, 399, 101},
        {0, 300, 100, 100, 50, 0, 300, 0, 0, 0},
        // A state speed of 0 from a script, a modifier of 0 from a save.
        {1000, 300, 0, 100, 50, 0, 0, 0, 0, 0},
        {1000, 300, 100, 0, 50, 0, 0, 0, 0, 0},
        // Large times at low speeds stay within 32 bits.
        {20000000, 10000000, 1, 100, 0, 2000000000, 1000000000, 1000000000, 1999999999, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tDuration << " " << c.tAction << " " << c.iStateSpeed << " "
                                        << c.iObjectSpeed << " " << c.tElapsed);
        m_pState->m_tAnimDuration = c.tDuration;
        m_pState->m_tActionMoment = c.tAction;
        m_pState->m_nAnimSpeedModifier = c.iStateSpeed;
        // The object's speed lives in the extension, which must exist before m_pEx is written
        // through.
        m_pObject->EnsureExtension();
        m_pObject->m_pEx->m_animSpeedModifier = static_cast<uint8_t>(c.iObjectSpeed);
        m_session.m_tGame = 5000;
        // Entering the state at 5000 marks the start of the animation, so the elapsed time counts
        // from there and not from clock zero.
        m_pObject->SetState(0);
        m_session.m_tGame = 5000 + c.tElapsed;
        EXPECT_EQ(m_pObject->GetCurrentAnimDuration(), c.tEffDuration);
        EXPECT_EQ(m_pObject->GetCurrentActionMoment(), c.tEffAction);
        EXPECT_EQ(m_pObject->TimeToActionMoment(), c.tToAction);
        EXPECT_EQ(m_pObject->TimeToAnimEnd(), c.tToEnd);
        EXPECT_EQ(m_pObject->TimeFromAnimStart(), c.tFromStart);
    }
}

TEST_F(ObjectAnimTimingTest, WithoutEntityOrRecordEverythingIsZero)
{
    m_pState->m_tAnimDuration = 1000;
    m_pState->m_tActionMoment = 300;
    EXPECT_EQ(m_pObject->GetAnimDuration(0), 1000);
    EXPECT_EQ(m_pObject->GetAnimDuration(5), 0) << "no such state";
    std::unique_ptr<GameObject> bare(CreateGameObject("CObject"));
    // A clock other than zero, so that the zeros below cannot simply be the current time.
    m_session.m_tGame = 700;
    EXPECT_EQ(bare->GetAnimDuration(0), 0);
    EXPECT_EQ(bare->GetActionMoment(0), 0);
    EXPECT_EQ(bare->TimeToActionMoment(), 0);
    EXPECT_EQ(bare->TimeToAnimEnd(), 0);
    EXPECT_EQ(bare->TimeFromAnimStart(), 0);
}

} // namespace
