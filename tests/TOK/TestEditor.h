#pragma once
// An editor that is only its active flag, for engine code that asks whether
// the editor is on. Installs itself while it lives.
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

    bool m_bActive;
};
