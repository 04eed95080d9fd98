#pragma once
// Log lines written while a test runs, read back from a log file in memory.
#include <sys/mman.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "BAS/Core/crDebug.h"

class LogCapture {
public:
    LogCapture()
    {
        BAS::SetDebuggerOutput(false);
        m_iFile = ::memfd_create("test-log", 0);
        BAS::SetLogFile(m_iFile);
    }
    ~LogCapture()
    {
        BAS::SetLogFile(-1);
        ::close(m_iFile);
        BAS::SetDebuggerOutput(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines since the last call that contain the text.
    std::vector<std::string> Take(const std::string& strContaining)
    {
        std::string text(static_cast<size_t>(::lseek(m_iFile, 0, SEEK_END)), '\0');
        if (::pread(m_iFile, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) text.clear();
        if (::ftruncate(m_iFile, 0) != 0) text.clear();
        ::lseek(m_iFile, 0, SEEK_SET);
        std::vector<std::string> lines;
        std::istringstream stream(text);
        for (std::string line; std::getline(stream, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.find(strContaining) != std::string::npos) lines.push_back(line);
        }
        return lines;
    }

private:
    int m_iFile = -1;
};
