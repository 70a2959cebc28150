#pragma once
// The recording services of a headless engine, all fakes on the simulated
// clock: recorders that keep what they are given, clocks on the engine's
// unscaled time, a share sheet, a gallery and a movie player that remember
// what they were asked. installed() finds them again:
//
//   FakeMediaServices::install(engine);
//   FakeMediaServices& media = FakeMediaServices::installed(engine);
//   media.recorders.path = "/memory/data/baile.mp4";

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/files/RecordedVideos.h"
#include "platform/media/FakeGallery.h"
#include "platform/media/FakeMoviePlayer.h"
#include "platform/media/FakeShareSheet.h"
#include "platform/media/FakeVideoRecorder.h"
#include "platform/media/SimulatedRecordingClock.h"

namespace bc {

struct FakeMediaServices {
    explicit FakeMediaServices(Engine& engine)
        : recorders(engine.mainThread()),
          clocks([&engine] { return engine.time().unscaledTimeExact(); }) {}

    FakeVideoRecorderFactory recorders;
    SimulatedRecordingClockFactory clocks;
    FakeShareSheet shareSheet;
    FakeGallery gallery;
    FakeMoviePlayer moviePlayer;

    // Sets every recording service in `services` (the engine's own, or a kit
    // it will use) to a fake owned there; the movie player moves on with the
    // engine's frames. With a FileSystem service set, recordings report a path
    // in the recorded videos' folder (no file is made).
    static FakeMediaServices& install(Engine& engine) { return install(engine.services(), engine); }
    static FakeMediaServices& install(Services& s, Engine& engine) {
        FakeMediaServices* media =
            &s.own<FakeMediaServices>(std::make_unique<FakeMediaServices>(engine));
        if (const FileSystem* files = s.find<FileSystem>()) media->recordInto(*files);
        s.set<VideoRecorderFactory>(&media->recorders);
        s.set<RecordingClockFactory>(&media->clocks);
        s.set<ShareSheet>(&media->shareSheet);
        s.set<Gallery>(&media->gallery);
        s.set<MoviePlayer>(&media->moviePlayer);
        engine.addHook(FramePhase::Input, [media, &engine] {
            media->moviePlayer.advance(engine.time().unscaledDeltaTimeExact());
        });
        return *media;
    }
    // Recordings report a path in `files`' recorded videos' folder.
    void recordInto(const FileSystem& files) {
        recorders.path = recordedVideosFolder(files) + "/bailacaras-grabacion.mp4";
    }
    static FakeMediaServices& installed(Engine& engine) {
        return engine.services().get<FakeMediaServices>();
    }
};

}  // namespace bc
