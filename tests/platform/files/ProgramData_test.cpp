// Where the program finds its own data: beside an installed binary, else in the
// source tree the build came from.

#include "platform/files/ProgramData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/common/TempDir.h"

namespace bc {
namespace {

namespace fs = std::filesystem;

// The relative data folder is taken from the folder of the binary: usr/bin/bailacaras with
// ../share/bailacaras gives usr/share/bailacaras, with no ".." left in the answer. If that is no
// existing folder, the source path is returned.
TEST(ProgramData, InstalledBesideTheBinaryElseTheSourceTree) {
    test::TempDir tmp;
    const fs::path root = tmp.path();
    fs::create_directories(root / "usr/bin");
    fs::create_directories(root / "usr/share/bailacaras/assets");
    fs::create_directories(root / "opt/bin");
    fs::create_directories(root / "opt/share");
    // A plain file of the right name must not count as the data folder.
    std::ofstream(root / "opt/share/bailacaras") << "a file, not the data folder";
    fs::create_directories(root / "build/hosts/cli");
    // Nothing creates this folder: the fallback is handed back as given, without a check that it
    // exists.
    const std::string source = "/src/bailacaras";

    struct Case {
        const char* what;
        fs::path binary;
        std::string expected;
    };
    const Case cases[] = {
        {"installed", root / "usr/bin/bailacaras", (root / "usr/share/bailacaras").string()},
        {"left in the build tree", root / "build/hosts/cli/bailacaras", source},
        {"a file where the folder would be", root / "opt/bin/bailacaras", source},
        {"the binary unknown", fs::path(), source},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(programDataFolderFor(c.binary, "../share/bailacaras", source), c.expected)
            << c.what;
    }
    // A data folder configured at an absolute place is taken as it is.
    EXPECT_EQ(programDataFolderFor(root / "build/bailacaras", root / "usr/share/bailacaras", source),
              (root / "usr/share/bailacaras").string());
}

// This looks at the running test binary itself, so it holds only when run from the build tree with
// no installed data folder beside it. The last two checks make sure that the paths lead to real
// data.
TEST(ProgramData, ABinaryOfTheBuildTreeReadsTheSourceTreesAssets) {
    EXPECT_EQ(programDataFolder(), BC_SOURCE_DIR);
    EXPECT_EQ(programAssetsFolder(), std::string(BC_SOURCE_DIR) + "/assets");
    EXPECT_TRUE(fs::is_directory(fs::path(programAssetsFolder()) / "ui"));
    EXPECT_TRUE(fs::is_directory(fs::path(programDataFolder()) / "servers/adserver/data"));
}

}  // namespace
}  // namespace bc
