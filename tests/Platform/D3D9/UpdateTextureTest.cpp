// UpdateTexture from system memory to the default pool: only the source's
// dirty rectangles travel, on every level, and the marks are used up.
#include "tests/Platform/D3D9/DeviceFixture.h"

namespace {

using namespace DeviceTest;

// Runs on the back end its parameter names. Textures from Make belong to the fixture, so tests may
// pass them on inline without releasing them.
class UpdateTexture : public DeviceFixture {
protected:
    IDirect3DTexture9* Make(D3DPOOL pool, uint32_t uSide = 8, uint32_t uLevels = 2)
    {
        IDirect3DTexture9* p = nullptr;
        EXPECT_EQ(m_pDevice->CreateTexture(uSide, uSide, uLevels, 0, D3DFMT_A8R8G8B8, pool, &p, nullptr), D3D_OK);
        m_made.push_back(p);
        return p;
    }
    // Filling marks nothing dirty here; a test has to call AddDirtyRect before UpdateTexture
    // carries the new texels over.
    void Fill(IDirect3DTexture9* p, uint32_t uLevel, uint32_t uValue)
    {
        D3DLOCKED_RECT locked;
        ASSERT_EQ(p->LockRect(uLevel, &locked, nullptr, 0), D3D_OK);
        D3DSURFACE_DESC desc;
        p->GetLevelDesc(uLevel, &desc);
        for (uint32_t y = 0; y < desc.Height; ++y)
            for (uint32_t x = 0; x < desc.Width; ++x)
                static_cast<uint32_t*>(locked.pBits)[y * locked.Pitch / 4 + x] = uValue;
        p->UnlockRect(uLevel);
    }
    uint32_t At(IDirect3DTexture9* p, uint32_t uLevel, uint32_t x, uint32_t y)
    {
        IDirect3DSurface9* pSurface = nullptr;
        p->GetSurfaceLevel(uLevel, &pSurface);
        const uint32_t u = Texel(pSurface, x, y);
        // GetSurfaceLevel added a reference, which would otherwise keep the texture alive past
        // TearDown.
        pSurface->Release();
        return u;
    }
    void TearDown() override
    {
        // The textures go before the base class takes down the device that made them.
        for (IDirect3DTexture9* p : m_made) p->Release();
        DeviceFixture::TearDown();
    }
    std::vector<IDirect3DTexture9*> m_made;
};

TEST_P(UpdateTexture, CopiesOnlyTheDirtyRectanglesOnEveryLevel)
{
    IDirect3DTexture9* pFrom = Make(D3DPOOL_SYSTEMMEM);
    IDirect3DTexture9* pTo = Make(D3DPOOL_DEFAULT);
    Fill(pFrom, 0, 0x11111111u);
    Fill(pFrom, 1, 0x22222222u);
    // Right and bottom are exclusive, so level 0 gets texels 2 and 3 each way. On the 4x4 level
    // the rectangle halves to {1, 1, 2, 2}, which is texel (1, 1) alone.
    const RECT rc{2, 2, 4, 4};
    ASSERT_EQ(pFrom->AddDirtyRect(&rc), D3D_OK);
    ASSERT_EQ(m_pDevice->UpdateTexture(pFrom, pTo), D3D_OK);
    EXPECT_EQ(At(pTo, 0, 2, 2), 0x11111111u);
    EXPECT_EQ(At(pTo, 0, 3, 3), 0x11111111u);
    EXPECT_EQ(At(pTo, 0, 4, 4), 0u);
    EXPECT_EQ(At(pTo, 0, 1, 2), 0u);
    EXPECT_EQ(At(pTo, 1, 1, 1), 0x22222222u);
    EXPECT_EQ(At(pTo, 1, 2, 2), 0u);

    // The marks are used up; null marks the whole texture.
    Fill(pFrom, 0, 0x33333333u);
    // Without marks the call still succeeds but copies nothing, so the old value stays below.
    ASSERT_EQ(m_pDevice->UpdateTexture(pFrom, pTo), D3D_OK);
    EXPECT_EQ(At(pTo, 0, 2, 2), 0x11111111u);
    ASSERT_EQ(pFrom->AddDirtyRect(nullptr), D3D_OK);
    ASSERT_EQ(m_pDevice->UpdateTexture(pFrom, pTo), D3D_OK);
    EXPECT_EQ(At(pTo, 0, 7, 7), 0x33333333u);
    // Marking the whole texture reaches the smaller level as well, whose last texel was still 0
    // after the first copy.
    EXPECT_EQ(At(pTo, 1, 3, 3), 0x22222222u);
}

TEST_P(UpdateTexture, NeedsSystemMemoryToTheDefaultPoolOfOneShape)
{
    IDirect3DTexture9* pSystem = Make(D3DPOOL_SYSTEMMEM);
    IDirect3DTexture9* pDefault = Make(D3DPOOL_DEFAULT);
    // Each call breaks one condition: the source's pool, the target's pool, the size, the number
    // of levels, and last a null target.
    EXPECT_EQ(m_pDevice->UpdateTexture(Make(D3DPOOL_MANAGED), pDefault), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pDevice->UpdateTexture(pSystem, Make(D3DPOOL_SYSTEMMEM)), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pDevice->UpdateTexture(pSystem, Make(D3DPOOL_DEFAULT, 16)), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pDevice->UpdateTexture(pSystem, Make(D3DPOOL_DEFAULT, 8, 1)), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pDevice->UpdateTexture(pSystem, nullptr), D3DERR_INVALIDCALL);
    // A rectangle partly outside is cut to the texture.
    const RECT rc{6, 6, 20, 20};
    // {6, 6, 20, 20} becomes {6, 6, 8, 8}, so (7, 7) travels and (5, 5) does not. The fill comes
    // after the mark: a mark records a region, and the texels are read when UpdateTexture runs.
    ASSERT_EQ(pSystem->AddDirtyRect(&rc), D3D_OK);
    Fill(pSystem, 0, 0x44444444u);
    EXPECT_EQ(m_pDevice->UpdateTexture(pSystem, pDefault), D3D_OK);
    EXPECT_EQ(At(pDefault, 0, 7, 7), 0x44444444u);
    EXPECT_EQ(At(pDefault, 0, 5, 5), 0u);
}

// One-byte texels with an odd width: the rows are not 4-byte multiples. A
// lock marks nothing, so only the rectangle added afterwards travels.
TEST_P(UpdateTexture, LuminanceRowsTravelByTheirDirtyRectangle)
{
    IDirect3DTexture9* pFrom = nullptr;
    IDirect3DTexture9* pTo = nullptr;
    ASSERT_EQ(m_pDevice->CreateTexture(5, 3, 1, 0, D3DFMT_L8, D3DPOOL_SYSTEMMEM, &pFrom, nullptr), D3D_OK);
    ASSERT_EQ(m_pDevice->CreateTexture(5, 3, 1, D3DUSAGE_DYNAMIC, D3DFMT_L8, D3DPOOL_DEFAULT, &pTo, nullptr), D3D_OK);
    // Made without Make, whose format is fixed, so they are handed to TearDown here.
    m_made = {pFrom, pTo};
    D3DLOCKED_RECT locked;
    ASSERT_EQ(pFrom->LockRect(0, &locked, nullptr, D3DLOCK_NO_DIRTY_UPDATE), D3D_OK);
    // Five one-byte texels with no padding; the expected bytes below count on rows lying directly
    // one after another.
    EXPECT_EQ(locked.Pitch, 5);
    // Every texel gets its own nonzero value, such as 12 at (1, 1) and 24 at (3, 2), so a shifted
    // row or column would show.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            static_cast<uint8_t*>(locked.pBits)[y * locked.Pitch + x] = uint8_t(1 + x + 10 * y);
    pFrom->UnlockRect(0);
    ASSERT_EQ(m_pDevice->UpdateTexture(pFrom, pTo), D3D_OK);
    IDirect3DSurface9* pSurface = nullptr;
    pTo->GetSurfaceLevel(0, &pSurface);
    EXPECT_EQ(m_pDevice->ReadSurface(pSurface), std::vector<uint8_t>(15, 0));
    // Columns 1 to 3 of rows 1 and 2: 12, 13, 14 and 22, 23, 24 arrive, and the other nine bytes
    // stay 0.
    const RECT rc{1, 1, 4, 3};
    ASSERT_EQ(pFrom->AddDirtyRect(&rc), D3D_OK);
    ASSERT_EQ(m_pDevice->UpdateTexture(pFrom, pTo), D3D_OK);
    EXPECT_EQ(m_pDevice->ReadSurface(pSurface),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 12, 13, 14, 0, 0, 22, 23, 24, 0}));
    pSurface->Release();
}

// Every TEST_P above runs once per back end, so an expectation changed for one must hold for the
// other.
INSTANTIATE_TEST_SUITE_P(Backends, UpdateTexture, ::testing::Values("recording", "gl"), BackendName);

} // namespace
