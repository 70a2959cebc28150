// What every file system promises, run over the fake and the local one.

#include "platform/files/FileSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/files/LocalFileSystem.h"
#include "platform/files/MemoryFileSystem.h"
#include "tests/platform/prefs/TestSupport.h"

namespace bc {
namespace {

// The conversion from char to uint8_t keeps the bit pattern, so '\xff' becomes 255 whether or not
// char is signed.
std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Left undefined on purpose: a type added to Systems without its own specialization fails to
// compile. A specialization supplies files and a root below which the tests may write.
template <class T>
struct Harness;

template <>
struct Harness<MemoryFileSystem> {
    // This constructor takes the data folder first and the assets second, the reverse of the local
    // one; root must name the data folder.
    MemoryFileSystem files{"/memory/data", "/memory/assets"};
    std::string root = "/memory/data";
};

template <>
struct Harness<LocalFileSystem> {
    // The folder is declared first because the members below take their paths from it, and it is
    // destroyed after them.
    test::TempDir dir;
    LocalFileSystem files{dir.file("assets"), dir.file("data")};
    std::string root = dir.file("data");
};

// GoogleTest builds a new fixture for each test, so no test sees files that another one wrote. The
// tests reach these members through this-> because the base class depends on the type parameter.
template <class T>
class FileSystemContract : public ::testing::Test {
  protected:
    Harness<T> h;
    FileSystem& files() { return h.files; }
    std::string at(const std::string& name) { return h.root + "/" + name; }
};

using Systems = ::testing::Types<MemoryFileSystem, LocalFileSystem>;
TYPED_TEST_SUITE(FileSystemContract, Systems);

TYPED_TEST(FileSystemContract, WrittenBytesReadBackWholeAndAWriteReplacesTheFile) {
    // The order matters: 3 MiB followed by a short text shows that a rewrite leaves no tail of the
    // longer file. The empty text must read back as an empty file, not as a failure, and the
    // explicit length 3 keeps the string from ending at its zero byte.
    const std::vector<std::string> contents = {"photo", "", std::string("\0\x01\xff", 3),
                                               std::string(3 << 20, 'x'), "short again"};
    const std::string path = this->at("photoName.png");
    for (const std::string& content : contents) {
        SCOPED_TRACE(content.size());
        ASSERT_TRUE(this->files().writeAll(path, bytesOf(content)));
        EXPECT_TRUE(this->files().exists(path));
        EXPECT_EQ(this->files().readAll(path), bytesOf(content));
        EXPECT_EQ(this->files().lastError(), "");
    }
}

TYPED_TEST(FileSystemContract, AWriteCreatesTheMissingFolders) {
    const std::string path = this->at("pages/house/1/index.html");
    ASSERT_TRUE(this->files().writeAll(path, bytesOf("<html>")));
    EXPECT_TRUE(this->files().exists(this->at("pages/house")));
    EXPECT_EQ(this->files().readAll(path), bytesOf("<html>"));
}

TYPED_TEST(FileSystemContract, RemovingAMissingFileIsNoError) {
    // The log catches what the removals report; a missing file must yield true without a single
    // line.
    test::ScopedLog log;
    EXPECT_TRUE(this->files().remove(this->at("never-written.mp4")));
    EXPECT_TRUE(this->files().remove("0"));  // the "nothing recorded" path
    EXPECT_EQ(log.log.size(), 0u) << log.errors();

    const std::string path = this->at("video.mp4");
    ASSERT_TRUE(this->files().writeAll(path, bytesOf("mp4")));
    EXPECT_TRUE(this->files().remove(path));
    EXPECT_FALSE(this->files().exists(path));
    // The second removal finds the file already gone and still succeeds, so a caller may repeat
    // it.
    EXPECT_TRUE(this->files().remove(path));
}

TYPED_TEST(FileSystemContract, ResolvingGivesOneAbsolutePathAndWhetherAFileIsThere) {
    ASSERT_TRUE(this->files().writeAll(this->at("folder/inside"), bytesOf("x")));
    // The dots and the step back through folder must vanish from the result, which line for line
    // equals that of the plain spelling below.
    auto file = this->files().resolve(this->at("folder/./../folder/inside"));
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->regularFile);
    EXPECT_TRUE(file->path.starts_with("/") && file->path.ends_with("/folder/inside"))
        << file->path;
    EXPECT_EQ(this->files().resolve(this->at("folder/inside"))->path, file->path);

    // An existing folder resolves too, trailing slash and all, and only regularFile tells it from
    // a file. A missing name and an empty path resolve to nothing.
    auto folder = this->files().resolve(this->at("folder/"));
    ASSERT_TRUE(folder);
    EXPECT_FALSE(folder->regularFile);
    EXPECT_FALSE(this->files().resolve(this->at("folder/missing")));
    EXPECT_FALSE(this->files().resolve(""));
}

TYPED_TEST(FileSystemContract, FailuresAreLoggedWithThePathAndTheReason) {
    ASSERT_TRUE(this->files().writeAll(this->at("folder/inside"), bytesOf("x")));
    ASSERT_TRUE(this->files().writeAll(this->at("plain"), bytesOf("x")));
    struct Case {
        const char* name;
        std::string path;
        // Returns whether the operation succeeded, so that reads, writes and removals fit one
        // table.
        std::function<bool(FileSystem&, const std::string&)> call;
        const char* reason;
    };
    // The reasons are the system's own texts for these errors, and the in-memory system has to
    // give the same words as the local one.
    const std::vector<Case> cases = {
        {"read missing", this->at("missing"),
         [](FileSystem& f, const std::string& p) { return f.readAll(p).has_value(); },
         "No such file or directory"},
        {"read a folder", this->at("folder"),
         [](FileSystem& f, const std::string& p) { return f.readAll(p).has_value(); },
         "Is a directory"},
        {"write over a folder", this->at("folder"),
         [](FileSystem& f, const std::string& p) { return f.writeAll(p, bytesOf("y")); },
         "Is a directory"},
        {"write below a file", this->at("plain/below"),
         [](FileSystem& f, const std::string& p) { return f.writeAll(p, bytesOf("y")); },
         "Not a directory"},
        {"delete a folder", this->at("folder"),
         [](FileSystem& f, const std::string& p) { return f.remove(p); }, "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh log for each case keeps a line from an earlier one from satisfying the check.
        test::ScopedLog log;
        EXPECT_FALSE(c.call(this->files(), c.path));
        EXPECT_EQ(this->files().lastError(), c.reason);
        EXPECT_TRUE(log.contains(c.path + ": " + c.reason)) << log.errors();
    }
    // The failed calls must leave the files that were there before untouched.
    EXPECT_EQ(this->files().readAll(this->at("folder/inside")), bytesOf("x"));
    EXPECT_EQ(this->files().readAll(this->at("plain")), bytesOf("x"));
}

}  // namespace
}  // namespace bc
