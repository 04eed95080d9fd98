#pragma once
// An application that saves a resource log with the game between the handle
// table and the realm, as the game's own application does, for worlds that
// read and write the game's saves without the game (fuzz targets,
// benchmarks). Installed once and never destroyed: the base destructor would
// shut an engine down that it never started.
#include "TOK/App/appGameApp.h"
#include "TOK/App/appResourceLog.h"

class ResourceLogApp : public TOK::CGameApp {
public:
    void Persist(BAS::IPersistStream& stream) override { m_pLog->Persist(stream); }
    std::unique_ptr<BAS::IPersistent> NewSavedData() override { return std::make_unique<TOK::ResourceLog>(); }
    void ExchangeSavedData(std::unique_ptr<BAS::IPersistent>& pData) override
    {
        std::unique_ptr<BAS::IPersistent> pOther(m_pLog.release());
        m_pLog.reset(static_cast<TOK::ResourceLog*>(pData.release()));
        pData = std::move(pOther);
        g_pResourceLog = m_pLog.get();
    }

    std::unique_ptr<TOK::ResourceLog> m_pLog = std::make_unique<TOK::ResourceLog>();
};

inline ResourceLogApp& InstallResourceLogApp()
{
    static ResourceLogApp* const s_pApp = new ResourceLogApp;
    g_pApp = s_pApp;
    g_pResourceLog = s_pApp->m_pLog.get();
    return *s_pApp;
}
