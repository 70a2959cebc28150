#include "platform/media/DesktopShareSheet.h"

#include <gtest/gtest.h>

#include <fstream>

#include "MediaTestSupport.h"
#include "platform/core/Log.h"
#include "platform/media/FakeShareSheet.h"
#include "platform/system/UrlOpener.h"

namespace bc {
namespace {

namespace fs = std::filesystem;

struct Calls {
    std::vector<std::string> clipboard, opened;
};

// Both lambdas keep a reference to calls, so it must outlive the sheet; the tests declare it
// before the sheet.
DesktopShareSheet makeSheet(const fs::path& videos, Calls& calls) {
    return DesktopShareSheet(
        videos, [&](const std::string& text) { calls.clipboard.push_back(text); },
        [&](const std::string& folder) { calls.opened.push_back(folder); });
}

TEST(DesktopShareSheet, copiesTheVideoIntoTheAppsVideosFolderPutsItOnTheClipboardAndOpensIt) {
    test::TempFolder tmp;
    std::ofstream(tmp / "dance.mp4") << "video";
    Calls calls;
    DesktopShareSheet sheet = makeSheet(tmp / "Videos", calls);

    EXPECT_TRUE(sheet.createPayload().addFile((tmp / "dance.mp4").string()).commit());
    // Sharing the same file again must not replace the first copy: the name is taken, so this one
    // becomes dance-2.mp4.
    EXPECT_TRUE(sheet.createPayload().addFile((tmp / "dance.mp4").string()).commit());

    const fs::path folder = tmp / "Videos" / "bailacaras";
    EXPECT_EQ(calls.clipboard, (std::vector<std::string>{(folder / "dance.mp4").string(),
                                                         (folder / "dance-2.mp4").string()}));
    const std::string address = "file://" + folder.string();
    EXPECT_EQ(calls.opened, (std::vector<std::string>{address, address}));
    EXPECT_TRUE(fs::exists(tmp / "dance.mp4")) << "the original stays";
    EXPECT_EQ(fs::file_size(folder / "dance-2.mp4"), 5u);
}

TEST(DesktopShareSheet, theFolderGoesToTheOpenerAsAFileAddressItAccepts) {
    test::TempFolder tmp;
    // Special characters are percent-encoded byte by byte: the space becomes %20, í is two UTF-8
    // bytes and becomes %C3%AD, # becomes %23 and % becomes %25. A bare # would start a fragment
    // and cut the path short.
    const fs::path videos = tmp / "Mis vídeos #1 100%";
    std::ofstream(tmp / "dance.mp4") << "video";
    Calls calls;
    DesktopShareSheet sheet = makeSheet(videos, calls);
    EXPECT_TRUE(sheet.createPayload().addFile((tmp / "dance.mp4").string()).commit());
    ASSERT_EQ(calls.opened.size(), 1u);
    EXPECT_EQ(calls.opened[0],
              "file://" + tmp.path().string() + "/Mis%20v%C3%ADdeos%20%231%20100%25/bailacaras");
    EXPECT_TRUE(isOpenableAddress(calls.opened[0])) << calls.opened[0];
    EXPECT_FALSE(isOpenableAddress((videos / "bailacaras").string())) << "a plain path is refused";
}

TEST(DesktopShareSheet, aFileThatCannotBeSharedIsLoggedAndTouchesNeitherClipboardNorFolder) {
    test::TempFolder tmp;
    Calls calls;
    std::size_t from = Log::current().size();
    DesktopShareSheet sheet = makeSheet(tmp / "Videos", calls);
    EXPECT_FALSE(sheet.createPayload().addFile((tmp / "gone.mp4").string()).commit());
    EXPECT_FALSE(sheet.createPayload().commit());
    DesktopShareSheet homeless = makeSheet("", calls);
    // The file exists here, so the empty videos folder alone can make this commit fail.
    std::ofstream(tmp / "dance.mp4") << "video";
    EXPECT_FALSE(homeless.createPayload().addFile((tmp / "dance.mp4").string()).commit());
    EXPECT_TRUE(calls.clipboard.empty());
    EXPECT_TRUE(calls.opened.empty());
    EXPECT_TRUE(Log::current().contains("gone.mp4", from));
}

TEST(FakeShareSheet, remembersEachCommittedPayload) {
    FakeShareSheet sheet;
    sheet.createPayload().addFile("/a.mp4").commit();
    sheet.createPayload().addFile("/b.mp4").addFile("/c.mp4").commit();
    EXPECT_EQ(sheet.shared,
              (std::vector<std::vector<std::string>>{{"/a.mp4"}, {"/b.mp4", "/c.mp4"}}));
}

}  // namespace
}  // namespace bc
