/*
 * Keeps one pointer without owning it: the setter replaces it and deletes nothing.
 */
#include "TOK/App/appSyncRandom.h"

namespace TOK {

namespace {

BAS::IRandomGenerator* s_pSyncGenerator = nullptr;

} // namespace

BAS::IRandomGenerator* GetSyncRandomGenerator() { return s_pSyncGenerator; }

void SetSyncRandomGenerator(BAS::IRandomGenerator* pGenerator) { s_pSyncGenerator = pGenerator; }

} // namespace TOK
