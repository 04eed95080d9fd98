#pragma once
// The running game session: the clock, the current realm and the
// synchronised generator of one mission, and the root of a saved game. The
// simulation thread advances it to the current tick under GameLock; the
// clock turns real milliseconds into game, animation, local and script time
// and hands the game-time step to the scripts (game.Advance), which move the
// game time through a setter they are given.
#include <cstdint>
#include <memory>
#include <string>

#include "BAS/Core/crRandom.h"
#include "BAS/Files/psPersistStream.h"
#include "TOK/App/appGameClock.h"

namespace TOK {

class IMap;
class Realm;
class Terrain;

class GameSession {
public:
    // What a load reads apart from the running session and swaps in whole;
    // the realm is owned by whoever holds the parts.
    struct SavedParts {
        GameClock clock;
        BAS::RandomGenMercenneTwister random;
        Realm* pRealm = nullptr;
    };

    GameSession();
    virtual ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    virtual bool Init() { return true; }
    virtual bool Done() { return EndMission(); }
    // Takes the realm; runs "data/TOK/mission_autorun.lua" in "game".
    virtual bool StartMission(Realm* pRealm);
    // Runs "data/TOK/mission_autodone.lua" and deletes the realm.
    virtual bool EndMission();
    // Deletes the realm without ending its mission: one a failed load read.
    void DiscardRealm();
    virtual void Advance(uint32_t uTick);
    virtual void SetRealTime(uint32_t uTick) { m_pClock->uRealTick = uTick; }
    virtual int32_t SpeedUp() { return m_pClock->SpeedUp(); }
    virtual int32_t SpeedDown() { return m_pClock->SpeedDown(); }
    virtual void ToggleHighSpeed() { m_pClock->ToggleHighSpeed(); }
    virtual void ToggleSpeed() { m_pClock->ToggleSpeed(); }
    virtual int32_t GetSpeed() const { return m_pClock->iSpeed; }
    virtual int32_t GetAnimFactor() const { return m_pClock->iAnimFactor; }
    virtual int32_t GetTimeStepOverride() const { return m_pClock->iTimeStepOverride; }
    virtual void SetTimeStepOverride(int32_t iStep) { m_pClock->iTimeStepOverride = iStep; }
    virtual void SetPaused(bool b) { m_pClock->bPaused = b; }
    virtual bool IsPaused() const { return m_pClock->bPaused; }
    virtual void SetLocalPaused(bool b) { m_pClock->bLocalPaused = b; }
    virtual bool IsLocalPaused() const { return m_pClock->bLocalPaused; }
    virtual void SetAnimPaused(bool b) { m_pClock->bAnimPaused = b; }
    virtual bool IsAnimPaused() const { return m_pClock->bAnimPaused; }
    virtual int32_t GetGameTime() const { return m_pClock->iGameTime; }
    virtual uint32_t GetRealTime() const { return m_pClock->uRealTick; }
    virtual int32_t GetLocalTime() const { return m_pClock->iLocalTime; }
    virtual int32_t GetAnimTime() const { return m_pClock->GetAnimTime(); }
    virtual void ResetGameTime() { m_pClock->iGameTime = 0; }
    virtual void ResetLocalTime() { m_pClock->iLocalTime = 0; }
    virtual void ResetAnimTime() { m_pClock->iAnimTime = 0; }
    // The clock, the generator, the handle table, the application's data
    // and the realm, in that order.
    virtual void Persist(BAS::IPersistStream& stream);
    virtual void PersistRealm(BAS::IPersistStream& stream);

    // Parts that start as the running clock and generator, without a realm.
    SavedParts NewSavedParts() const { return {*m_pClock, *m_pRandom, nullptr}; }
    // Swaps the clock, the generator and the realm with the parts; no
    // script runs.
    void ExchangeSaved(SavedParts& parts);

    void SetSpeed(int32_t iValue) { m_pClock->SetSpeed(iValue); }
    void SetAnimFactor(int32_t iValue) { m_pClock->SetAnimFactor(iValue); }
    // Empty without a realm.
    std::string GetRealmFolder() const;
    Realm* GetRealm() const { return m_pRealm; }
    // The current realm's main or small-object map; null without a realm.
    virtual IMap* GetRealmMap(bool bSmallObjects) const;
    // The current realm's terrain grids; null without a realm.
    virtual Terrain* GetRealmTerrain() const;
    BAS::IRandomGenerator& GetSyncRandom() { return *m_pRandom; }
    GameClock& GetClock() { return *m_pClock; }

private:
    std::unique_ptr<GameClock> m_pClock;
    Realm* m_pRealm = nullptr;
    std::unique_ptr<BAS::RandomGenMercenneTwister> m_pRandom;
};

extern GameSession* g_pGameSession;

} // namespace TOK
