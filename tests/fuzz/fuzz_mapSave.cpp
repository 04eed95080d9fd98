// The "_map" form from any bytes, its objects of a small class that saves
// its position: loading ends in a persist exception or in a map whose slot
// indexes lead back to their entries and whose own save loads back to the
// same bytes. Objects that a failed load made but never filed are freed
// after each input. Inputs that name another persistent class are passed
// over: the stream does not free an object of the wrong class that it made.
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/psPersistStream.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geGameObject.h"
#include "TOK/Script/luaClassInstance.h"

namespace {

constexpr uint32_t kObjectId = BAS::PersistCode("tobj");

std::set<TOK::GameObject*> g_alive;

class FuzzObject : public TOK::GameObject {
public:
    FuzzObject() : GameObject(new TOK::CLuaClassInstance(BAS::StringKey("FuzzObject"), -1), false)
    {
        g_alive.insert(this);
    }
    ~FuzzObject() override { g_alive.erase(this); }
    void Persist(BAS::IPersistStream& stream) override
    {
        stream.Persist(m_ptPos.x);
        stream.Persist(m_ptPos.y);
        stream.Persist(m_ptPos.z);
    }
    uint32_t GetPersistId() override { return kObjectId; }
};

const BAS::PersistRegistration s_object(kObjectId, []() -> BAS::IPersistent* { return new FuzzObject; });

std::string Save(TOK::CMap& map)
{
    BAS::RCPtr<BAS::IBlock> pBlock = BAS::CreateMemBlock(4096);
    map.Persist(*BAS::CreatePersistStream(1, pBlock));
    std::string strBytes(pBlock->GetSize(), '\0');
    pBlock->Read(0, strBytes.data(), pBlock->GetSize());
    return strBytes;
}

std::unique_ptr<TOK::CMap> Load(const void* pData, size_t uSize)
{
    BAS::RCPtr<BAS::IBlock> pBlock = BAS::CreateMemBlock(4096);
    pBlock->SetSize(uint32_t(uSize));
    pBlock->Write(0, pData, uint32_t(uSize));
    auto pMap = std::make_unique<TOK::CMap>();
    pMap->Persist(*BAS::CreatePersistStream(0, pBlock));
    return pMap;
}

void Check(bool b)
{
    if (!b) __builtin_trap();
}

bool NamesAnotherClass(const uint8_t* pData, size_t uSize)
{
    for (size_t i = 0; i + 4 <= uSize; ++i) {
        uint32_t uCode;
        std::memcpy(&uCode, pData + i, 4);
        if (uCode == kObjectId) continue;
        if (std::unique_ptr<BAS::IPersistent>(BAS::GetPersistFactory()->Create(uCode))) return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (NamesAnotherClass(pData, uSize)) return 0;
    try {
        std::unique_ptr<TOK::CMap> pMap = Load(pData, uSize);
        for (const TOK::CMapSlot& slot : pMap->GetSlots())
            for (size_t i = 0; i < slot.m_entries.size(); ++i) {
                Check(slot.m_entries[i].pObject->m_idxMapSlot == int16_t(i));
                Check(pMap->GetEnumFlags(*slot.m_entries[i].pObject) == slot.m_entries[i].uFlags);
            }
        const std::string strFirst = Save(*pMap);
        pMap = Load(strFirst.data(), strFirst.size());
        Check(Save(*pMap) == strFirst);
    } catch (const BAS::Persist::Exception&) {
    }
    while (!g_alive.empty()) delete *g_alive.begin();
    return 0;
}
