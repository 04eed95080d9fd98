#pragma once
// The mesh modules with the shader cache over "shaders/" of the memory file
// system (holding the queue test effect as itself and as the error shader),
// a material, a queue, and render objects made by their meshes.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GFX/Device/reShaderCache.h"
#include "GFX/Device/reShaderSystem.h"
#include "GFX/Render/gfxRenderObj.h"
#include "GFX/Render/reMaterial.h"
#include "GFX/Render/reRenderQueue.h"
#include "tests/GFX/MeshFixture.h"
#include "tests/GFX/RenderQueueFixture.h"

class MeshShaderFixture : public MeshFixture {
protected:
    void SetUp() override
    {
        MeshFixture::SetUp();
        BAS::FSCreateDir("shaders");
        BAS::FSCreateDir("shaders/GFX");
        Write("shaders/Q.fx", Bytes(kQueueTestEffect));
        Write("shaders/GFX/ErrorShader.fx", Bytes(kQueueTestEffect));
        GFX::GetShaderSystem() = {GFX::g_pD3DDevice, "GPU_DX9", 30, -1, nullptr};
        GFX::ShaderCache::SetErrorShaderName(GFX::kDefaultErrorShader);
        GFX::g_varUseShaderCache.Set(0);
        m_pCache = std::make_unique<GFX::ShaderCache>(0x12345678);
        m_pCache->SetNamePrefix("shaders/");
        GFX::g_pShaderCache = m_pCache.get();
        m_pMaterial = BAS::RCPtr<GFX::Material>(new GFX::Material);
    }
    void TearDown() override
    {
        m_objects.clear();
        m_pMaterial = nullptr;
        GFX::g_pShaderCache = nullptr;
        m_pCache.reset();
        GFX::GetShaderSystem() = {};
        MeshFixture::TearDown();
    }

    static std::vector<uint8_t> Bytes(const std::string& strText) { return {strText.begin(), strText.end()}; }

    // The mesh's own object with the mesh, the material and its world matrix.
    template <class T>
    T& NewObject(const BAS::RCPtr<GFX::IMesh>& pMesh)
    {
        std::unique_ptr<GFX::IRenderObj> p = pMesh->CreateRenderObj();
        T* pObj = dynamic_cast<T*>(p.get());
        EXPECT_TRUE(pObj);
        pObj->SetMesh(pMesh);
        pObj->SetMaterial(m_pMaterial);
        pObj->UpdateWorldMatrix();
        m_objects.push_back(std::move(p));
        return *pObj;
    }

    std::unique_ptr<GFX::ShaderCache> m_pCache;
    BAS::RCPtr<GFX::Material> m_pMaterial;
    std::vector<std::unique_ptr<GFX::IRenderObj>> m_objects;
    GFX::RenderQueue m_queue;
};
