// The online page and the submission form. Every value is percent-encoded,
// so no text of a player can add fields; the checksum catches damage on the
// way, not forgery: it holds no secret, and the server judges what it gets.
#include <algorithm>

#include "BAS/Core/crMD5.h"
#include "BAS/Data/dtXMLParser.h"
#include "BAS/Files/blkMemBlock.h"
#include "TOK/App/appHighScore.h"

namespace TOK::HighScore {
namespace {

// Receives the parser's elements and writes the matching ones into a list the caller has already
// sized. It holds that list by reference, so the list must outlive the parse.
class HighScoreReader : public BAS::IXmlReader {
public:
    explicit HighScoreReader(std::vector<HighScoreEntry>& list) : m_list(list) {}

    void OnElementBegin(BAS::IXmlElement* pElement) override
    {
        // An empty list has to stop here: the clamp below would get an upper bound of -1 under its
        // lower bound of 0, and there would be no slot to write.
        if (pElement->GetKey() != m_map || m_list.empty())
            return;
        // Ids count from 1 and are forced into the list: with 5 slots, id 3 fills slot 2, id 0
        // slot 0 and id 9 slot 4. When two elements meet in one slot, the later overwrites the
        // earlier. Widening before the subtraction keeps the smallest id from overflowing.
        const int64_t iSlot = std::clamp<int64_t>(int64_t(pElement->GetAttrInt(m_id)) - 1, 0,
                                                  int64_t(m_list.size()) - 1);
        HighScoreEntry& entry = m_list[size_t(iSlot)];
        entry.uScore = static_cast<uint32_t>(pElement->GetAttrInt(m_score));
        pElement->GetAttrString(entry.strName, m_name);
        pElement->GetAttrString(entry.strComment, m_comment);
    }
    void OnElementEnd(BAS::IXmlElement*) override {}

private:
    std::vector<HighScoreEntry>& m_list;
    BAS::StringKey m_map{"map"};
    BAS::StringKey m_id{"id"};
    BAS::StringKey m_score{"score"};
    BAS::StringKey m_name{"name"};
    BAS::StringKey m_comment{"comment"};
};

bool StartsWith(const std::string& strText, const char* szPrefix)
{
    // Searching backwards from position 0 can match only at the start, so the rest of the text is
    // not scanned.
    return strText.rfind(szPrefix, 0) == 0;
}

} // namespace

std::vector<HighScoreEntry> ParseOnlinePage(const uint8_t* pData, uint32_t uSize, size_t uSlots)
{
    // A slot no element names keeps its defaults, a score of 0 and empty texts.
    std::vector<HighScoreEntry> list(uSlots);
    // An empty page still asks for a block of one byte; SetSize then gives the real length.
    BAS::RCPtr<BAS::IBlock> pPage = BAS::CreateMemBlock(uSize ? uSize : 1);
    pPage->SetSize(uSize);
    pPage->Write(0, pData, uSize);
    HighScoreReader reader(list);
    BAS::CreateXmlParser()->Parse(pPage, &reader);
    return list;
}

std::string PercentEncode(const std::string& strValue)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string strOut;
    // Taken as unsigned, because a signed byte above 0x7F would give a negative index into kHex. A
    // space becomes %20, and the two UTF-8 bytes C3 A9 become %C3%A9.
    for (unsigned char c : strValue) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            strOut += char(c);
        } else {
            strOut += '%';
            strOut += kHex[c >> 4];
            strOut += kHex[c & 15];
        }
    }
    return strOut;
}

// The checksum is the MD5 of the encoded values in form order, each
// followed by '&', up to the settings field.
std::string BuildSubmissionBody(const HighScoreSubmission& s)
{
    // The order is part of the checksum, so moving a field changes the digest. Empty fields count
    // too: score 1200 and map 3 add "1200&3&", and the six empty fields after them add one '&'
    // each.
    const std::pair<const char*, std::string> fields[] = {
        {"form2_m_sInstId", s.strInstallationId},
        {"form2_m_sPlayerId", s.strPlayerId},
        {"form2_m_sSessionId", s.strSessionId},
        {"form2_m_sName", s.strName},
        {"form2_m_sComment", s.strComment},
        {"form2_m_sCountry", s.strCountry},
        {"form2_m_nScore", std::to_string(s.iScore)},
        {"form2_m_nMap", std::to_string(s.iMap)},
        {"form2_m_nGoal", ""},
        {"form2_m_nBonus1", ""},
        {"form2_m_nBonus2", ""},
        {"form2_m_nPenalty1", ""},
        {"form2_m_nPenalty2", ""},
        {"form2_m_sSettings", ""},
    };
    std::string strBody;
    std::string strValues;
    for (const auto& [szName, strValue] : fields) {
        const std::string strEncoded = PercentEncode(strValue);
        if (!strBody.empty())
            strBody += '&';
        strBody += std::string(szName) + "=" + strEncoded;
        strValues += strEncoded + "&";
    }
    BAS::MD5Hash hash;
    hash.Update(reinterpret_cast<const uint8_t*>(strValues.data()), uint32_t(strValues.size()));
    hash.Finish();
    return strBody + "&form2_m_sChecksum=" + hash.GetHexDigest() + "&form2_dosubmit=Submit";
}

bool IsAllowedServerAddress(const std::string& strAddress)
{
    if (StartsWith(strAddress, "https://"))
        return strAddress.size() > 8;
    if (!StartsWith(strAddress, "http://"))
        return false;
    // The authority alone: no user part can hide another host behind it.
    const size_t uStart = 7;
    const std::string strAuthority = strAddress.substr(uStart, strAddress.find_first_of("/?#", uStart) - uStart);
    const std::string strHost = strAuthority.substr(0, strAuthority.find(':'));
    const std::string strPort = strAuthority.size() > strHost.size() ? strAuthority.substr(strHost.size() + 1) : "";
    // An empty port passes. "localhost:1@other" splits into host "localhost" and port "1@other",
    // which the digit test refuses.
    return (strHost == "127.0.0.1" || strHost == "localhost") &&
           strPort.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace TOK::HighScore
