// The gallery picker offers only files of its MIME filter, judged by their
// bytes; the desktop one takes a dropped file, then the --photo path, then a
// file dialog, and with none of them answers as a cancel.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Log.h"
#include "platform/gallerypicker/DesktopGalleryPicker.h"
#include "platform/gallerypicker/FakeGalleryPicker.h"
#include "platform/image/ImageCodec.h"
#include "tests/common/TempDir.h"

namespace bc {
namespace {

// The pickers answer through the queue, so a callback runs only once the test drains it, here
// directly on the test's thread.
void drain(MainThreadQueue& q) {
    q.drain([](const std::function<void()>& f) { f(); });
}

// Three files with the same extension but different contents: a real PNG, the start of a JPEG and
// plain text. dir comes first because the paths are built from it.
struct Files {
    test::TempDir dir;
    std::string png = dir.file("photo.png");
    std::string jpegNamedPng = dir.file("really-a-jpeg.png");
    std::string text = dir.file("notes.png");
    Files() {
        Texture t(4, 3, TextureFormat::RGB24);
        auto bytes = encodePng(t);
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // a test reads them.
        std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
        // Only the first ten bytes exist, so the type has to be told from the head without
        // decoding an image.
        const unsigned char jpegHead[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F'};
        std::ofstream(jpegNamedPng, std::ios::binary)
            .write(reinterpret_cast<const char*>(jpegHead), sizeof jpegHead);
        std::ofstream(text) << "not an image at all";
    }
};

TEST(FileMatchesMime, JudgesByContentNotName) {
    Files f;
    struct Case {
        std::string path, mime;
        bool expected;
    } cases[] = {
        {f.png, "image/png", true},          {f.jpegNamedPng, "image/png", false},
        {f.jpegNamedPng, "image/jpeg", true}, {f.png, "image/*", true},
        {f.text, "image/*", false},          {f.dir.file("missing.png"), "image/png", false},
        {f.png, "video/mp4", false},
    };
    for (const auto& c : cases) EXPECT_EQ(fileMatchesMime(c.path, c.mime), c.expected) << c.path << " " << c.mime;
}

TEST(FakeGalleryPicker, OffersOnlyPngForThePngFilter) {
    Files f;
    MainThreadQueue queue;
    FakeGalleryPicker picker(queue);
    // The start value tells an empty answer, which means a cancel, from a callback that never ran.
    std::string got = "unset";
    picker.chosenPath = f.jpegNamedPng;
    picker.pickImage([&](const std::string& p) { got = p; }, "Select a PNG image", "image/png");
    drain(queue);
    EXPECT_EQ(got, "");
    picker.chosenPath = f.png;
    picker.pickImage([&](const std::string& p) { got = p; }, "Select a PNG image", "image/png");
    drain(queue);
    EXPECT_EQ(got, f.png);
    EXPECT_EQ(picker.requests.at(0).title, "Select a PNG image");
}

// Each pick uses up one source. The refused drop answers with an empty path and doesn't fall
// through to the photo path, which is left for the second pick; the third finds only a dialog
// program that can't be started.
TEST(DesktopGalleryPicker, DropThenPhotoPathThenNoDialogMeansCancel) {
    Files f;
    MainThreadQueue queue;
    Log log;
    DesktopGalleryPicker picker(queue, log, f.png, "no-such-dialog-program");
    // A list rather than one string, so that its size shows each pick answering exactly once.
    std::vector<std::string> got;
    auto pick = [&] {
        picker.pickImage([&](const std::string& p) { got.push_back(p); }, "Select a PNG image",
                         "image/png");
        drain(queue);
    };
    picker.dropFile(f.jpegNamedPng);  // the wrong type: refused, as a cancel
    pick();
    pick();  // the --photo path, once
    pick();  // no dialog program
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], "");
    EXPECT_EQ(got[1], f.png);
    EXPECT_EQ(got[2], "");
    EXPECT_TRUE(log.contains("is not of type image/png"));
    EXPECT_TRUE(log.contains("no file dialog"));
}

TEST(DesktopGalleryPicker, TheDialogIsRunWithoutAShellAndItsAnswerFiltered) {
    Files f;
    // A stand-in dialog that prints the chosen path, as zenity does.
    std::string fake = f.dir.file("fake-dialog");
    // The script appends each argument on a line of its own to the args file, then prints the path
    // of the PNG as the user's choice.
    std::ofstream(fake) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> " << f.dir.file("args")
                        << "; done\necho '" << f.png << "'\n";
    // Without the execute permission the picker couldn't start the script.
    std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
    MainThreadQueue queue;
    Log log;
    // Declared outside the block below because the callback writes to it during the drain, after
    // the picker is gone.
    std::string got;
    {
        // The picker must be destroyed before the drain; otherwise the queue might still be empty
        // and the args file unfinished.
        DesktopGalleryPicker picker(queue, log, "", fake);
        picker.pickImage([&](const std::string& p) { got = p; }, "Title; rm -rf /", "image/png");
    }  // waits for the dialog
    drain(queue);
    EXPECT_EQ(got, f.png);
    std::ifstream args(f.dir.file("args"));
    std::string all((std::istreambuf_iterator<char>(args)), {});
    // The title arrives whole as one argument: a shell would have split it at the semicolon.
    EXPECT_NE(all.find("--title=Title; rm -rf /"), std::string::npos);
    EXPECT_NE(all.find("--file-filter=PNG images | *.png *.PNG"), std::string::npos);
}

}  // namespace
}  // namespace bc
