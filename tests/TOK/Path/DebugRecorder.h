// A recording engine that also notes the debug drawing: each call as a line
// ("fill AARRGGBB", "lines AARRGGBB", "colour AARRGGBB", "end N" with the
// batch's vertex count, "label TEXT at Z"), every vertex in metres with the
// colour it was given in, and the batches whole. The cursor's terrain point is the test's.
#pragma once

#include <string>
#include <vector>

#include "BAS/Core/crString.h"
#include "TOK/Path/pfNavDebug.h"
#include "tests/TOK/RecordingRenderEngine.h"

class DebugRecorder : public RecordingRenderEngine {
public:
    struct Batch {
        std::string strHead;
        std::vector<D3DXVECTOR3> vertices;
        std::vector<std::string> labels;
    };

    void BeginDebugBatch(DebugBatch kind, uint32_t uColour) override
    {
        const char* pszKind = kind == DebugBatch::eFill ? "fill" : "lines";
        m_batches.push_back({BAS::FormatString("%s %08X", pszKind, uColour), {}, {}});
        m_uColour = uColour;
        Note(m_batches.back().strHead);
    }
    void SetDebugColour(uint32_t uColour) override
    {
        Note(BAS::FormatString("colour %08X", uColour));
        m_uColour = uColour;
    }
    void AddDebugVertex(const D3DXVECTOR3& v) override
    {
        m_vertices.push_back(v);
        m_vertexColours.push_back(m_uColour);
        if (!m_batches.empty()) m_batches.back().vertices.push_back(v);
        ++m_nInBatch;
    }
    void EndDebugBatch() override
    {
        Note(BAS::FormatString("end %d", m_nInBatch));
        m_nInBatch = 0;
    }
    void AddDebugLabel(const D3DXVECTOR3& v, const std::string& strText) override
    {
        Note(BAS::FormatString("label %s at %.2f", strText.c_str(), double(v.z)));
        if (!m_batches.empty()) m_batches.back().labels.push_back(strText);
    }

    BAS::Point PickTerrainPoint(int32_t, int32_t) const override { return m_cursor; }

    void Clear()
    {
        m_calls.clear();
        m_vertices.clear();
        m_vertexColours.clear();
        m_batches.clear();
        m_nInBatch = 0;
    }

    std::vector<D3DXVECTOR3> m_vertices;
    std::vector<uint32_t> m_vertexColours;
    uint32_t m_uColour = 0;
    std::vector<Batch> m_batches;
    int m_nInBatch = 0;
    BAS::Point m_cursor{50, 50, 5};
};

// The recorder standing in for the render engine, over a fresh debug state,
// while it lives.
class InstalledDebugRecorder : public DebugRecorder {
public:
    InstalledDebugRecorder() : m_pSaved(::g_pRenderEngine)
    {
        TOK::ResetNavDebug();
        ::g_pRenderEngine = this;
    }
    ~InstalledDebugRecorder() override
    {
        ::g_pRenderEngine = m_pSaved;
        TOK::ResetNavDebug();
    }

private:
    TOK::IRenderEngine* m_pSaved;
};
