// The deletion of a finished video, on the machine's file system: the stored
// path may name anything, and only a recording in the app's folder goes.

#include "platform/files/RecordedVideos.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files/LocalFileSystem.h"
#include "tests/platform/prefs/TestSupport.h"

namespace bc {
namespace {

namespace fs = std::filesystem;

// Runs with the working folder moved to `folder`, as the app may be started anywhere.
class InFolder {
  public:
    explicit InFolder(const fs::path& folder) : before_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~InFolder() { fs::current_path(before_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    fs::path before_;
};

struct Rig {
    test::TempDir dir;
    LocalFileSystem files{dir.file("assets"), dir.file("data")};
    test::ScopedLog log;

    std::string put(const std::string& relative) {
        fs::path p = dir / relative;
        fs::create_directories(p.parent_path());
        test::writeFile(p, "bytes");
        return p.string();
    }
};

TEST(RecordedVideos, TheRecorderWritesIntoThePersistentDataFolder) {
    Rig rig;
    EXPECT_EQ(recordedVideosFolder(rig.files), rig.files.persistentDataPath());
}

TEST(RecordedVideos, ARecordingInTheAppsFolderIsDeletedHoweverItsPathIsSpelt) {
    Rig rig;
    fs::create_symlink(rig.dir / "data", rig.dir / "data-link");
    fs::create_directories(rig.dir / "data/sub");
    struct Case {
        const char* stored;
        const char* real;
    };
    const Case cases[] = {
        {"data/bailacaras-1.mp4", "data/bailacaras-1.mp4"},
        {"data/./sub/../bailacaras-1.mp4", "data/bailacaras-1.mp4"},
        {"data-link/bailacaras-1.mp4", "data/bailacaras-1.mp4"},     // the folder by a link
        {"data/old/bailacaras-1.mp4", "data/old/bailacaras-1.mp4"},  // a folder inside it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const std::string real = rig.put(c.real);
        EXPECT_TRUE(deleteRecordedVideo(rig.files, rig.dir.file(c.stored)));
        EXPECT_FALSE(fs::exists(real));
        EXPECT_EQ(rig.log.errors(), "");
    }
}

TEST(RecordedVideos, AnythingElseTheStoredPathNamesIsLoggedAndLeft) {
    struct Case {
        const char* name;
        const char* file;    // made first, relative to the test folder
        std::string stored;  // relative to the test folder unless absolute
    };
    const Case cases[] = {
        {"a user's document", "Documents/cv.odt", "Documents/cv.odt"},
        {"a video outside the folder", "Videos/boda.mp4", "Videos/boda.mp4"},
        {"out through ..", "Videos/boda.mp4", "data/../Videos/boda.mp4"},
        {"a link in the folder to a file outside", "Videos/boda.mp4", "data/enlace.mp4"},
        {"the preferences beside the videos", "data/prefs.db", "data/prefs.db"},
        {"a folder named like a video", "data/carpeta.mp4/x", "data/carpeta.mp4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        const std::string kept = rig.put(c.file);
        fs::create_symlink(rig.dir / "Videos/boda.mp4", rig.dir / "data/enlace.mp4");
        rig.log.log.clear();
        EXPECT_FALSE(deleteRecordedVideo(rig.files, rig.dir.file(c.stored)));
        EXPECT_TRUE(fs::exists(kept));
        EXPECT_TRUE(fs::is_symlink(rig.dir / "data/enlace.mp4"));
        EXPECT_TRUE(rig.log.contains("Not deleting " + rig.dir.file(c.stored))) << rig.log.errors();
    }
}

TEST(RecordedVideos, NoVideoMeansNothingIsDeletedAndNothingLogged) {
    Rig rig;
    // "0" is the stored value for "no video", never a file: not even one named
    // 0 in the folder the app was started from.
    const std::string zero = rig.put("0");
    InFolder here(rig.dir.path());
    for (const std::string& stored :
         {std::string("0"), std::string(), rig.dir.file("data/gone.mp4")}) {
        SCOPED_TRACE("\"" + stored + "\"");
        EXPECT_TRUE(deleteRecordedVideo(rig.files, stored));
    }
    EXPECT_TRUE(fs::exists(zero));
    EXPECT_EQ(rig.log.log.size(), 0u);
}

}  // namespace
}  // namespace bc
