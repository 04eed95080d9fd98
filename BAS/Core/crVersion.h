#pragma once
// The game's build version, read at start-up from "Version.txt" over the
// built-in default "1.02.124.40358".
#include <cstdint>
#include <string>
#include <string_view>

#include "BAS/Core/crRefCount.h"

namespace BAS {

class IVersion : public virtual IRefCounted {
public:
    virtual int32_t GetMajor() = 0;
    virtual int32_t GetMinor() = 0;
    virtual int32_t GetBuild() = 0;
    virtual int32_t GetRevision() = 0;
    // major * 100 + minor.
    virtual int32_t GetCombined() = 0;
    // "1.02"
    virtual const char* GetShortText() = 0;
    // "1.02.124"
    virtual const char* GetVersionText() = 0;
    // "Build 124 (1.02)"
    virtual const char* GetBuildText() = 0;
};

class Version : public IVersion, public CRefCounted {
public:
    // The default, overlaid by "Version.txt" of the global file system when
    // it exists; a file that cannot be read is logged and leaves the default.
    static RCPtr<IVersion> Load();

    // Reads up to four numbers, each a run of digits followed by one
    // separator; numbers the text does not reach keep their values.
    void Parse(std::string_view text);

    int32_t GetMajor() override { return m_iMajor; }
    int32_t GetMinor() override { return m_iMinor; }
    int32_t GetBuild() override { return m_iBuild; }
    int32_t GetRevision() override { return m_iRevision; }
    int32_t GetCombined() override { return m_iCombined; }
    const char* GetShortText() override { return m_strShort.c_str(); }
    const char* GetVersionText() override { return m_strVersion.c_str(); }
    const char* GetBuildText() override { return m_strBuild.c_str(); }

private:
    void Recompute();

    int32_t m_iMajor = 0;
    int32_t m_iMinor = 0;
    int32_t m_iBuild = 0;
    int32_t m_iRevision = 0;
    int32_t m_iCombined = 0;
    std::string m_strShort;
    std::string m_strVersion;
    std::string m_strBuild;
};

} // namespace BAS
