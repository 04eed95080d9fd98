// The "_map" form from any bytes, its objects of a small class that saves
// its position: loading ends in a persist exception or in a map whose slot
// indexes lead back to their entries and whose own save loads back to the
// same bytes. What a failed load made goes with its stream, whatever its
// class, so the leak checker sees every input.
#include <cstdint>
#include <memory>
#include <string>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/psPersistStream.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geGameObject.h"
#include "TOK/Script/luaClassInstance.h"

namespace {

constexpr uint32_t kObjectId = BAS::PersistCode("tobj");

class FuzzObject : public TOK::GameObject {
public:
    FuzzObject() : GameObject(new TOK::CLuaClassInstance(BAS::StringKey("FuzzObject"), -1), false) {}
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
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
    return 0;
}
