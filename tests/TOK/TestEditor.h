#pragma once
// An editor that is only its active flag and a prefab footprint, for engine
// code that asks whether the editor is on or where its prefab lies.
// Installs itself while it lives.
#include "TOK/App/edEditor.h"

class TestEditor final : public EDIT::IEditor {
public:
    explicit TestEditor(bool bActive = true) : m_bActive(bActive) { g_pEditor = this; }
    ~TestEditor() override { g_pEditor = nullptr; }

    void MakeCurrent() override { g_pEditor = this; }
    void Shutdown() override { g_pEditor = nullptr; }
    void Update() override {}
    bool IsActive() const override { return m_bActive; }
    void SetMap(TOK::Realm*) override {}
    bool GetFootprintCorners(std::array<BAS::Point, 4>& corners) const override
    {
        if (m_bFootprint) corners = m_footprint;
        return m_bFootprint;
    }

    bool m_bActive;
    bool m_bFootprint = false;
    std::array<BAS::Point, 4> m_footprint{};
};
