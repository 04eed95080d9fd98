#pragma once
// The relations between the four players of a realm: a directed table
// (0 neutral, 1 enemies, other values count in neither mask) and, derived
// from it after every change, each player's enemy and neutral masks. Player p
// owns bit 1 << (p + 28). Players outside 0 to 3 are refused: setters change
// nothing and getters answer 0.
#include <cstdint>

#include "BAS/Files/psPersistStream.h"

namespace TOK {

class IDiplomacy : public BAS::IPersistent {
public:
    virtual int32_t GetPlayerCount() = 0;
    virtual uint32_t GetEnemies(int32_t iPlayer) = 0;
    virtual uint32_t GetNeutrals(int32_t iPlayer) = 0;
    virtual uint32_t GetPlayerMask(int32_t iPlayer) = 0;
    virtual uint32_t GetAllPlayersMask() = 0;
    virtual void SetRelation(int32_t iPlayer, int32_t iOther, uint32_t uRelation) = 0;
    virtual uint32_t GetRelation(int32_t iPlayer, int32_t iOther) = 0;
};

class Diplomacy : public IDiplomacy {
public:
    static constexpr uint32_t kPersistId = BAS::PersistCode("dipl");
    static constexpr int32_t kPlayers = 4;
    static constexpr uint32_t kNeutral = 0;
    static constexpr uint32_t kEnemies = 1;

    Diplomacy();

    void Persist(BAS::IPersistStream& stream) override;
    uint32_t GetPersistId() override { return kPersistId; }
    int32_t GetPlayerCount() override { return kPlayers; }
    uint32_t GetEnemies(int32_t iPlayer) override;
    uint32_t GetNeutrals(int32_t iPlayer) override;
    uint32_t GetPlayerMask(int32_t iPlayer) override;
    uint32_t GetAllPlayersMask() override { return 0xF0000000; }
    void SetRelation(int32_t iPlayer, int32_t iOther, uint32_t uRelation) override;
    uint32_t GetRelation(int32_t iPlayer, int32_t iOther) override;

private:
    void RecomputeMasks();

    uint32_t m_uEnemies[kPlayers];
    uint32_t m_uNeutrals[kPlayers];
    uint32_t m_uRelations[kPlayers][kPlayers];
};

} // namespace TOK
