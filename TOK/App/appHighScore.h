#pragma once
// High scores: the local files, one per map, best first; the online page,
// one best result per map; and the form a result is submitted as.
#include <cstdint>
#include <string>
#include <vector>

namespace TOK::HighScore {

struct HighScoreEntry {
    // Ordered as an unsigned number, highest first.
    uint32_t uScore = 0;
    std::string strName;
    std::string strComment;
};

struct HighScoreSubmission {
    std::string strInstallationId;
    std::string strPlayerId;
    std::string strSessionId;
    std::string strName;
    std::string strComment;
    std::string strCountry;
    int32_t iScore = 0;
    int32_t iMap = 0;
};

// "AppData/Users/highscore<map>.dat".
std::string LocalFilePath(int32_t iMap);
// What the file holds; a missing or damaged file gives what could be read.
std::vector<HighScoreEntry> LoadLocal(int32_t iMap);
// Sorted best first, written whole beside the old file and then moved over
// it; a failure leaves the old file as it was. False on failure.
bool SaveLocal(int32_t iMap, std::vector<HighScoreEntry>& entries);

// The online list from a page: iSlots slots, slot i for map i + 1, filled
// from its "map" elements. Throws the XML exceptions on a damaged page.
std::vector<HighScoreEntry> ParseOnlinePage(const uint8_t* pData, uint32_t uSize, size_t uSlots);

// Every byte but the unreserved ones as %XX.
std::string PercentEncode(const std::string& strValue);
// The urlencoded form body with its checksum field.
std::string BuildSubmissionBody(const HighScoreSubmission& submission);

// A server address we may talk to: https, or plain http to the loopback
// host alone (tests run their own server there).
bool IsAllowedServerAddress(const std::string& strAddress);

} // namespace TOK::HighScore
