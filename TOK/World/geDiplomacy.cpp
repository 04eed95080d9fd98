/*
 * Keeps a table of how each player regards each other one and answers mask queries from values
 * worked out beforehand. Changes go through SetRelation, which rebuilds both mask arrays, so the
 * getters only check the index and read. Persist carries table and masks together.
 */
#include "TOK/World/geDiplomacy.h"

namespace TOK {

namespace {

// So that a realm's diplomacy table can be made again while a save is read.
const BAS::PersistRegistration RegisterDiplomacyClass(Diplomacy::kPersistId,
                                                      []() -> BAS::IPersistent* { return new Diplomacy; });

bool IsPlayer(int32_t iPlayer)
{
    return iPlayer >= 0 && iPlayer < Diplomacy::kPlayers;
}

} // namespace

// Zeroed relations are neutral, the diagonal included, so every player starts with neutral mask
// 0xF0000000 and no enemies.
Diplomacy::Diplomacy() : m_uRelations{}
{
    RecomputeMasks();
}

uint32_t Diplomacy::GetEnemies(int32_t iPlayer)
{
    return IsPlayer(iPlayer) ? m_uEnemies[iPlayer] : 0;
}

uint32_t Diplomacy::GetNeutrals(int32_t iPlayer)
{
    return IsPlayer(iPlayer) ? m_uNeutrals[iPlayer] : 0;
}

uint32_t Diplomacy::GetPlayerMask(int32_t iPlayer)
{
    // Player 0 gets 0x10000000 and player 3 0x80000000; the unsigned operand keeps that top bit
    // out of signed arithmetic.
    return IsPlayer(iPlayer) ? uint32_t(1) << (iPlayer + 28) : 0;
}

void Diplomacy::SetRelation(int32_t iPlayer, int32_t iOther, uint32_t uRelation)
{
    if (!IsPlayer(iPlayer) || !IsPlayer(iOther))
        return;
    // One direction only: a mutual change takes a second call with the players swapped.
    m_uRelations[iPlayer][iOther] = uRelation;
    RecomputeMasks();
}

uint32_t Diplomacy::GetRelation(int32_t iPlayer, int32_t iOther)
{
    return IsPlayer(iPlayer) && IsPlayer(iOther) ? m_uRelations[iPlayer][iOther] : 0;
}

void Diplomacy::RecomputeMasks()
{
    for (int32_t a = 0; a < kPlayers; ++a) {
        uint32_t uEnemies = 0, uNeutrals = 0;
        for (int32_t b = 0; b < kPlayers; ++b) {
            if (m_uRelations[a][b] == kEnemies)
                uEnemies |= GetPlayerMask(b);
            else if (m_uRelations[a][b] == kNeutral)
                uNeutrals |= GetPlayerMask(b);
        }
        m_uEnemies[a] = uEnemies;
        m_uNeutrals[a] = uNeutrals;
    }
}

// The order is the save format. Masks are read back as stored, not rebuilt.
void Diplomacy::Persist(BAS::IPersistStream& stream)
{
    for (uint32_t& uMask : m_uEnemies)
        stream.Persist(uMask);
    for (uint32_t& uMask : m_uNeutrals)
        stream.Persist(uMask);
    for (auto& row : m_uRelations)
        for (uint32_t& uRelation : row)
            stream.Persist(uRelation);
}

} // namespace TOK
