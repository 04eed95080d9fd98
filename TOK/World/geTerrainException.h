#pragma once
// Failures of terrain files, sizes and imports, with the text that names the
// file and what was wrong.
#include <string>

#include "BAS/Core/crException.h"

namespace TOK {

class ExTerrain : public BAS::Exception {
public:
    explicit ExTerrain(std::string strMessage) : m_strMessage(std::move(strMessage)) {}
    const std::string& GetMessage() const noexcept { return m_strMessage; }

private:
    std::string m_strMessage;
};

} // namespace TOK
