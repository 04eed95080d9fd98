// The pack the shader cache writes never reaches the folder-change watcher's
// listeners (the scripts' FileSystemChanged among them), also when the
// working folder lies inside a watched folder.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "BAS/Files/fsChangeMonitor.h"
#include "BAS/Files/fsTranslated.h"
#include "TOK/App/appWatcherIgnore.h"
#include "tests/GFX/ShaderFixture.h"

namespace {

// Changes from successive polls pile up in one vector that is not cleared, so a test can poll many
// times and ask once at the end about all that was reported.
class Listener : public BAS::IChangeNotificationsMonitor {
public:
    void OnFilesChanged(const std::vector<BAS::FsChange>& changes) override
    {
        m_changes.insert(m_changes.end(), changes.begin(), changes.end());
    }
    // Matches by substring, so a bare file name is found whatever folder prefix the watcher puts
    // before it.
    bool Saw(const std::string& strPart) const
    {
        for (const BAS::FsChange& change : m_changes)
            if (change.strPath.find(strPart) != std::string::npos) return true;
        return false;
    }
    std::vector<BAS::FsChange> m_changes;
};

class ShaderCacheWatcher : public ShaderFixture {
protected:
    // The watcher goes first, while the folders and the mount it was created over still exist.
    // Unmount may throw, for instance when a test stopped early, and the exception is swallowed so
    // that the folder list and the base fixture are still cleaned up.
    void TearDown() override
    {
        BAS::FsChangeMonitor::Destroy();
        BAS::SetFSChangeNotifyTimeReader(nullptr);
        if (m_pTable) {
            try {
                m_pTable->Unmount("AppData");
            } catch (const BAS::Exception&) {
            }
        }
        BAS::TranslatedFolders().clear();
        ShaderFixture::TearDown();
    }
};

TEST_F(ShaderCacheWatcher, APackWriteReachesNoListener)
{
    // The user folder is the working folder's parent, so the working folder is watched.
    std::filesystem::create_directories(m_root / "game");
    std::filesystem::copy(m_root / "shaders", m_root / "game" / "shaders", std::filesystem::copy_options::recursive);
    // From here relative paths resolve inside the game folder, which is why the shaders were
    // copied there first.
    std::filesystem::current_path(m_root / "game");
    BAS::TranslatedFolders().clear();
    BAS::MountTranslated(m_pTable, "AppData", ("write/" + m_root.string() + "/").c_str());
    BAS::SetFSChangeNotifyTimeReader([] { return 0; });
    BAS::FsChangeMonitor* pWatcher = BAS::FsChangeMonitor::Create(WatcherIgnoreList());
    ASSERT_EQ(pWatcher->WatchedFolderCount(), 1u);
    Listener listener;
    pWatcher->AddMonitor(&listener);

    std::string strPack;
    {
        // The cache lives in its own scope, so it is destroyed before the pack file is looked for
        // on disk.
        GFX::ShaderCache cache(1);
        cache.SetNamePrefix("shaders/");
        ASSERT_TRUE(cache.GetShader("Static.fx|DIFFUSEMAP"));
        strPack = cache.GetPackPath();
    }
    // Dropping six characters removes a prefix as long as "write/", which leaves a path that
    // std::filesystem can test.
    ASSERT_TRUE(std::filesystem::exists(strPack.substr(6)));
    // The marker is written after the pack, so once it has been reported the pack's absence means
    // something. Without it the last check would also pass on a watcher that reports nothing. The
    // loop allows 200 polls of 10 ms, about two seconds, and stops at the first sighting.
    MakeFile("marker.txt", "after the pack");
    for (int i = 0; i < 200 && !listener.Saw("marker.txt"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pWatcher->Poll();
    }
    ASSERT_TRUE(listener.Saw("marker.txt")) << "the watcher sees the working folder";
    EXPECT_FALSE(listener.Saw("ShaderCache"));
}

} // namespace
