#pragma once
// Changed files to the scripts: the folder-change watcher's settled list
// goes to the global script function FileSystemChanged as one array of
// {filename, change} tables. The caller holds GameLock. The watcher's quiet
// time is the engine variable "const.FSChangeNotifyTimeMs".
#include "BAS/Files/fsChangeMonitor.h"

namespace TOK {

class CLuaChangeNotificationsMonitor : public BAS::IChangeNotificationsMonitor {
public:
    virtual ~CLuaChangeNotificationsMonitor() = default;
    void OnFilesChanged(const std::vector<BAS::FsChange>& changes) override;
};

} // namespace TOK
