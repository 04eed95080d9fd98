// The class factory: class codes to creators, one map for plain and one for
// counted classes. The reserved tags of the stream format are entered without
// a creator, so no class can take them and reading one where a class code is
// expected finds nothing to create.
#include <map>

#include "BAS/Files/psPersistStream.h"

namespace BAS {

namespace {

class CPersistFactory : public IPersistFactory {
public:
    CPersistFactory()
    {
        for (uint32_t uCode : {Persist::kObjectBackTag, Persist::kNullTag}) {
            m_plain[uCode] = nullptr;
            m_counted[uCode] = nullptr;
        }
    }

    void RegisterRef(uint32_t uCode, PersistRefCreator pCreator) override
    {
        RefuseReserved(uCode);
        m_counted[uCode] = pCreator;
    }

    void Register(uint32_t uCode, PersistCreator pCreator) override
    {
        RefuseReserved(uCode);
        m_plain[uCode] = pCreator;
    }

    IPersistent* Create(uint32_t uCode) override
    {
        const auto it = m_plain.find(uCode);
        return it != m_plain.end() && it->second ? it->second() : nullptr;
    }

    RCPtr<IPersistentRC>& CreateRef(RCPtr<IPersistentRC>& pOut, uint32_t uCode) override
    {
        pOut.Reset();
        const auto it = m_counted.find(uCode);
        if (it != m_counted.end() && it->second) it->second(pOut);
        return pOut;
    }

private:
    static void RefuseReserved(uint32_t uCode)
    {
        if (uCode == Persist::kNullTag || uCode == Persist::kObjectBackTag || uCode == Persist::kRefBackTag)
            BAS_THROW(Persist::Exception);
    }

    std::map<uint32_t, PersistCreator> m_plain;
    std::map<uint32_t, PersistRefCreator> m_counted;
};

} // namespace

IPersistFactory* GetPersistFactory()
{
    static IPersistFactory* const s_pFactory = new CPersistFactory;
    return s_pFactory;
}

} // namespace BAS
