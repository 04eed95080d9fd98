#pragma once
// The tips of the loading screens and menus, read from "Data/tips.xml".
// They come in file order until each was shown once, then at random without
// the same tip twice in a row; whether all were shown and the last one are
// kept in [Tips] of "AppData/options.ini".
#include <memory>
#include <string>
#include <vector>

#include "BAS/Data/dtXMLParser.h"

struct lua_State;

namespace TOK {

struct TipRecord {
    std::string strText;
    std::string strLink;
    bool operator==(const TipRecord&) const = default;
};

// Every "text" element is a tip; a "tip" around it gives its link and marks
// it for developer runs. Only the tips of this run's kind are kept.
class CTipReader : public BAS::IXmlReader {
public:
    void OnElementBegin(BAS::IXmlElement*) override {}
    void OnElementEnd(BAS::IXmlElement* pElement) override;

    const std::vector<TipRecord>& GetTips() const { return m_tips; }

private:
    std::vector<TipRecord> m_tips;
};

// Parses the file into the reader; a parse error is logged in "Debug" and
// keeps the tips read before it.
void ReadTips(CTipReader& reader, const BAS::RCPtr<BAS::IBlock>& pFile);

// The script functions: InitTips, DoneTips, GetNextTip.
void InitTips();
void DoneTips();
// Empty texts without tips.
TipRecord PickNextTip();

void RegisterTipsLib(lua_State* L);

} // namespace TOK
