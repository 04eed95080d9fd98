#pragma once
// The billboard atlases: every class marked use_billboards drawn from eight
// sides into 64 x 64 cells of a 2048 x 1024 target, one slot of eight cells
// a class, and saved as an image; the colour pass also writes the index of
// each class's slot. A tool run on request before a frame, under the game
// lock: nothing else draws while the atlas is the current target.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "BAS/Core/crRefCount.h"
#include "BAS/Core/crStringKey.h"
#include "BAS/Data/dtIni.h"
#include "Platform/D3D9/D3D9.h"
#include "Platform/D3DXMath/D3DXMath.h"
#include "TOK/Script/luaClassManager.h"

namespace TOK {
class GameObject;
}

namespace GFX {

class RenderContext;
class RenderDevice;
class RenderQueue;
class Shader;

// Makes the temporary object a class is drawn from; null when it cannot.
using BillboardObjectMaker = std::function<TOK::GameObject*(BAS::StringKey)>;

inline constexpr const char* kBillboardAtlasFile = "textures/billboards.tga";
inline constexpr const char* kBillboardNormalAtlasFile = "textures/billboards_nmap.tga";
inline constexpr const char* kBillboardIndexFile = "AppData/textures/billboards.ini";
inline constexpr const char* kBillboardShader = "GFX/genbb.fx";

class CBillboardGenerator final : public TOK::IClassEnum {
public:
    static constexpr int32_t kAtlasWidth = 2048, kAtlasHeight = 1024;
    static constexpr int32_t kCellWidth = 64, kCellHeight = 64;
    static constexpr int32_t kViews = 8;
    static constexpr int32_t kSlotsPerRow = kAtlasWidth / (kCellWidth * kViews);
    static constexpr int32_t kMaxSlots = (kAtlasHeight / kCellHeight) * kSlotsPerRow;
    static constexpr uint32_t kClearColour = 0x007F7F7Fu;

    // An empty index path writes no index. The context is the one the
    // shaders read; what the run changes in it is put back at the end.
    CBillboardGenerator(std::string strAtlas, std::string strIndex, bool bNormalMap, RenderDevice& device,
                        RenderContext& context, BillboardObjectMaker makeObject);
    // Saves the atlas and the index, unless the target could not be made.
    ~CBillboardGenerator() override;
    CBillboardGenerator(const CBillboardGenerator&) = delete;
    CBillboardGenerator& operator=(const CBillboardGenerator&) = delete;

    void OnClass(BAS::StringKey cls) override;

    bool HasTarget() const { return m_iTarget > 0; }
    int32_t GetSlotCount() const { return m_nSlots; }

    // The cell of a slot's view (0..7): its top-left texel and size.
    static D3DVIEWPORT9 CellViewport(int32_t iSlot, int32_t iView);
    // Centre in metres, radius in world units: the sphere fills the cell,
    // seen from the view's side.
    static D3DXMATRIX ViewMatrix(const D3DXVECTOR3& centre, float fRadius, int32_t iView);
    // The orthographic side view of the unit sphere, along +y with z up.
    static D3DXMATRIX Projection();

private:
    // Draws the temporary object's state; false when the class takes no slot.
    bool DrawClass(TOK::GameObject& object, const char* szClass);
    void DrawViews(const D3DXVECTOR3& centre, float fRadius);

    std::string m_strAtlas;
    std::string m_strIndex;
    bool m_bNormalMap;
    RenderDevice& m_device;
    RenderContext& m_context;
    // What the context held before the run, put back after it.
    std::unique_ptr<RenderContext> m_pSavedContext;
    BillboardObjectMaker m_makeObject;
    std::unique_ptr<RenderQueue> m_pQueue;
    int32_t m_iTarget = -1;
    BAS::RCPtr<Shader> m_pShader;
    D3DVIEWPORT9 m_savedViewport{};
    int32_t m_nSlots = 0;
    BAS::RCPtr<BAS::IIni> m_pIndex;
    // Bound to every operation drawn; read at each draw.
    D3DXVECTOR4 m_colorModifier{1.0f, 1.0f, 1.0f, 1.0f};
    float m_fOpacity = 1.0f;
};

// When a generation was asked for (TOK::g_bBillboardRequest): clears the
// request and, under the game lock, builds the colour atlas with the index
// and then the normal-map atlas, both over the classes in one order.
void GenerateBillboardAtlases(RenderDevice& device, RenderContext& context, const BillboardObjectMaker& makeObject);

} // namespace GFX
