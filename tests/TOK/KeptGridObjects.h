// Creators for the grid finder, its paths and the test realm that keep what
// they make, so that a load that throws halfway leaves nothing behind: the
// keeper destroys paths first, while their finders live, then the finders,
// then the realms, which give up what they hold.
#pragma once

#include <vector>

#include "tests/TOK/TextRealm.h"
#include "TOK/Path/pfAStar.h"
#include "TOK/Path/pfGridPath.h"
#include "TOK/Path/pfStraightLinePF.h"

// Registers persist creators that also append each new object to a static list per type, so a test
// can reach and free what a load made. RegisterKeepingCreators has to run before the load and
// DestroyAll after the last use of the objects, while RegisterPlainCreators switches to creators
// that only allocate. The lists belong to the class, not to an instance, so entries stay from one
// test to the next until DestroyAll empties them.
class KeptGridObjects {
public:
    static void RegisterKeepingCreators()
    {
        BAS::IPersistFactory* pFactory = BAS::GetPersistFactory();
        pFactory->Register(TOK::CPath::kPersistId, []() -> BAS::IPersistent* { return Keep(s_paths, new TOK::CPath); });
        pFactory->Register(TOK::AStarPathfinder::kPersistId,
                           []() -> BAS::IPersistent* { return Keep(s_finders, new TOK::AStarPathfinder); });
        pFactory->Register(TOK::StraightLinePF::kPersistId,
                           []() -> BAS::IPersistent* { return Keep(s_straightFinders, new TOK::StraightLinePF); });
        pFactory->Register(TextRealm::kPersistId, []() -> BAS::IPersistent* { return Keep(s_realms, new TextRealm); });
    }

    // Objects made through these creators enter no list, so DestroyAll does not free them and the
    // receiver has to.
    static void RegisterPlainCreators()
    {
        BAS::IPersistFactory* pFactory = BAS::GetPersistFactory();
        pFactory->Register(TOK::CPath::kPersistId, []() -> BAS::IPersistent* { return new TOK::CPath; });
        pFactory->Register(TOK::AStarPathfinder::kPersistId,
                           []() -> BAS::IPersistent* { return new TOK::AStarPathfinder; });
        pFactory->Register(TOK::StraightLinePF::kPersistId, []() -> BAS::IPersistent* { return new TOK::StraightLinePF; });
        pFactory->Register(TextRealm::kPersistId, []() -> BAS::IPersistent* { return new TextRealm; });
    }

    // Deletes each listed pointer unconditionally, so an object that was kept must not have been
    // deleted by anyone else before this call.
    static void DestroyAll()
    {
        for (TOK::CPath* pPath : s_paths)
            delete pPath;
        for (TOK::AStarPathfinder* pFinder : s_finders)
            delete pFinder;
        for (TOK::StraightLinePF* pFinder : s_straightFinders)
            delete pFinder;
        for (TextRealm* pRealm : s_realms) {
            // The paths and finders are already deleted here, so the realm lets go of them before
            // its own destructor runs.
            pRealm->m_walkerPaths.clear();
            pRealm->m_pFinder = nullptr;
            delete pRealm;
        }
        // Without emptying the lists, a second call would delete the same pointers again and
        // Paths() would hand out dangling ones.
        s_paths.clear();
        s_finders.clear();
        s_straightFinders.clear();
        s_realms.clear();
    }

    static const std::vector<TOK::CPath*>& Paths() { return s_paths; }
    static const std::vector<TOK::AStarPathfinder*>& Finders() { return s_finders; }

private:
    // Returns the same pointer it stores, which lets a creator list and return the object in one
    // expression.
    template <class T>
    static T* Keep(std::vector<T*>& list, T* pObject)
    {
        list.push_back(pObject);
        return pObject;
    }

    static inline std::vector<TOK::CPath*> s_paths;
    static inline std::vector<TOK::StraightLinePF*> s_straightFinders;
    static inline std::vector<TOK::AStarPathfinder*> s_finders;
    static inline std::vector<TextRealm*> s_realms;
};
