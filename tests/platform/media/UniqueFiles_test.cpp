/*
 * Exercises the copy, move and temporary-file helpers on real files in a scratch folder. Name
 * clashes are set up in advance, and the tests then check both the name chosen and the contents of
 * the files around it. Failures are expected as a false result with an error text, not as an
 * exception.
 */
#include "platform/media/UniqueFiles.h"

#include <gtest/gtest.h>

#include <fstream>

#include "MediaTestSupport.h"

namespace bc {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& p, const std::string& text) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // next call.
    std::ofstream(p, std::ios::binary) << text;
}

TEST(UniqueFiles, copiesUnderTheSourcesNameThenNumberedNamesAndNeverReplacesAFile) {
    test::TempFolder tmp;
    writeFile(tmp / "clip.mp4", "new video");
    fs::create_directory(tmp / "out");
    // Taken in advance so the numbering has a gap to jump: the first copy gets clip.mp4, the
    // second finds that and clip-2.mp4 in use and gets clip-3.mp4.
    writeFile(tmp / "out" / "clip-2.mp4", "someone else's");

    FileResult first = copyToUniqueName(tmp / "clip.mp4", tmp / "out");
    FileResult second = copyToUniqueName(tmp / "clip.mp4", tmp / "out");
    ASSERT_TRUE(first) << first.error;
    ASSERT_TRUE(second) << second.error;
    EXPECT_EQ(first.path, tmp / "out" / "clip.mp4");
    EXPECT_EQ(second.path, tmp / "out" / "clip-3.mp4");
    EXPECT_EQ(readAll(first.path), "new video");
    EXPECT_EQ(readAll(second.path), "new video");
    EXPECT_EQ(readAll(tmp / "out" / "clip-2.mp4"), "someone else's");
    EXPECT_EQ(readAll(tmp / "clip.mp4"), "new video") << "the original stays";
}

TEST(UniqueFiles, aCopyThatCannotBeMadeSaysWhyAndLeavesNothing) {
    test::TempFolder tmp;
    writeFile(tmp / "plain", "x");
    fs::create_directory(tmp / "a-folder");
    struct Case {
        const char* name;
        fs::path source, folder;
    };
    // The first two cases fail on the source, the third because a regular file stands where a
    // parent folder is needed.
    const Case cases[] = {
        {"missing source", tmp / "nothing.mp4", tmp / "out"},
        {"source is a folder", tmp / "a-folder", tmp / "out"},
        {"folder inside a file", tmp / "plain", tmp / "plain" / "out"},
    };
    for (const Case& c : cases) {
        FileResult r = copyToUniqueName(c.source, c.folder);
        EXPECT_FALSE(r) << c.name;
        EXPECT_FALSE(r.error.empty()) << c.name;
        // The destination folder did not exist beforehand, so a failed copy must not leave even an
        // empty one.
        EXPECT_FALSE(fs::exists(tmp / "out")) << c.name;
    }
}

TEST(UniqueFiles, movesWithoutReplacingAndMakesDistinctTemporaryFiles) {
    test::TempFolder tmp;
    // The data folder does not exist yet, so this call also has to create it.
    FileResult a = createTemporaryFile(tmp / "data", ".rec", ".part");
    FileResult b = createTemporaryFile(tmp / "data", ".rec", ".part");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.path, b.path);
    EXPECT_EQ(a.path.parent_path(), tmp / "data");
    EXPECT_EQ(a.path.extension(), ".part");

    // Occupies the unnumbered name, which pushes the two moves to video-2.mp4 and video-3.mp4.
    writeFile(tmp / "data" / "video.mp4", "older");
    writeFile(a.path, "first");
    writeFile(b.path, "second");
    FileResult movedA = moveToUniqueName(a.path, tmp / "data", "video", ".mp4");
    FileResult movedB = moveToUniqueName(b.path, tmp / "data", "video", ".mp4");
    ASSERT_TRUE(movedA && movedB);
    EXPECT_EQ(movedA.path, tmp / "data" / "video-2.mp4");
    EXPECT_EQ(movedB.path, tmp / "data" / "video-3.mp4");
    EXPECT_EQ(readAll(tmp / "data" / "video.mp4"), "older");
    EXPECT_EQ(readAll(movedA.path), "first");
    // This tells a move from a copy.
    EXPECT_FALSE(fs::exists(a.path));
    EXPECT_FALSE(moveToUniqueName(tmp / "gone", tmp / "data", "video", ".mp4"));
}

}  // namespace
}  // namespace bc
