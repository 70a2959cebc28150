/*
 * Saves real files through the desktop gallery into a temporary folder and checks names, sizes and
 * leftovers on disk. A save is a payload built by createSavePayload and addFile that does its work
 * on commit; lastSaved then lists the copies made. The fake gallery at the end keeps each commit
 * in memory for other tests to inspect.
 */
#include "platform/media/DesktopGallery.h"

#include <gtest/gtest.h>

#include <fstream>

#include "MediaTestSupport.h"
#include "platform/media/FakeGallery.h"

namespace bc {
namespace {

namespace fs = std::filesystem;

TEST(DesktopGallery, savesCopiesUnderNewNamesAndKeepsTheOriginal) {
    test::TempFolder tmp;
    std::ofstream(tmp / "dance.mp4") << "video";
    fs::create_directories(tmp / "Videos" / "bailacaras");
    // The two contents differ in length, 14 bytes against 5, so the file sizes below show that the
    // older video was not overwritten.
    std::ofstream(tmp / "Videos" / "bailacaras" / "dance.mp4") << "an older dance";
    DesktopGallery gallery(tmp / "Videos");

    ASSERT_TRUE(gallery.createSavePayload().addFile((tmp / "dance.mp4").string()).commit());
    ASSERT_EQ(gallery.lastSaved().size(), 1u);
    EXPECT_EQ(gallery.lastSaved()[0], tmp / "Videos" / "bailacaras" / "dance-2.mp4");
    EXPECT_EQ(fs::file_size(tmp / "Videos" / "bailacaras" / "dance.mp4"), 14u);
    EXPECT_EQ(fs::file_size(gallery.lastSaved()[0]), 5u);
    EXPECT_TRUE(fs::exists(tmp / "dance.mp4"));
}

// The album becomes a single folder under the videos folder, and an empty name picks the default
// one. Names that are dots or contain a slash are refused.
TEST(DesktopGallery, anAlbumIsOnePlainFolderName) {
    test::TempFolder tmp;
    std::ofstream(tmp / "dance.mp4") << "video";
    struct Case {
        std::string album;
        bool saved;
        fs::path folder;
    };
    const Case cases[] = {
        {"", true, tmp / "Videos" / "bailacaras"},
        {"Fiestas 2024", true, tmp / "Videos" / "Fiestas 2024"},
        {"..", false, {}},
        {".", false, {}},
        {"../outside", false, {}},
        {"a/b", false, {}},
        {"/etc", false, {}},
    };
    for (const Case& c : cases) {
        DesktopGallery gallery(tmp / "Videos");
        bool saved =
            gallery.createSavePayload(c.album).addFile((tmp / "dance.mp4").string()).commit();
        EXPECT_EQ(saved, c.saved) << '"' << c.album << '"';
        if (c.saved) {
            ASSERT_EQ(gallery.lastSaved().size(), 1u);
            EXPECT_EQ(gallery.lastSaved()[0].parent_path(), c.folder);
        }
    }
    // A refused name must not leave folders behind either, inside or outside the videos folder.
    EXPECT_FALSE(fs::exists(tmp / "outside"));
    EXPECT_FALSE(fs::exists(tmp / "Videos" / "a"));
}

TEST(DesktopGallery, reportsAFileItCouldNotSave) {
    test::TempFolder tmp;
    std::ofstream(tmp / "dance.mp4") << "video";
    DesktopGallery gallery(tmp / "Videos");
    bool saved = gallery.createSavePayload()
                     .addFile((tmp / "gone.mp4").string())
                     .addFile((tmp / "dance.mp4").string())
                     .commit();
    EXPECT_FALSE(saved);
    // One missing file makes the whole commit return false, but the files after it are still
    // copied.
    EXPECT_EQ(gallery.lastSaved().size(), 1u) << "the good file is still saved";
}

TEST(FakeGallery, remembersAlbumAndFilesOfEachSave) {
    FakeGallery gallery;
    gallery.createSavePayload().addFile("/v.mp4").commit();
    ASSERT_EQ(gallery.saves.size(), 1u);
    EXPECT_EQ(gallery.saves[0].albumName, "");
    EXPECT_EQ(gallery.saves[0].files, std::vector<std::string>{"/v.mp4"});
}

}  // namespace
}  // namespace bc
