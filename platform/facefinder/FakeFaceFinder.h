/*
 * Hands every search a copy of one preset face list, whatever the picture; a mutex guards the list
 * and atomics hold the counts, so searches may overlap.
 */
#pragma once
// Answers with the faces a test sets, and counts the calls and preparations.

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/facefinder/FaceFinder.h"

namespace bc {

class FakeFaceFinder final : public FaceFinder {
  public:
    // A search already past the lock keeps its copy of the old list.
    void setFaces(std::vector<FoundFace> faces) {
        std::lock_guard lock(mutex_);
        faces_ = std::move(faces);
    }
    int calls() const { return calls_.load(); }
    int preparations() const { return preparations_.load(); }

    void prepare() override { ++preparations_; }

    std::vector<FoundFace> find(const FacePicture&) override {
        ++calls_;
        std::lock_guard lock(mutex_);
        return faces_;
    }

  private:
    std::mutex mutex_;
    std::vector<FoundFace> faces_;
    std::atomic<int> calls_{0};
    std::atomic<int> preparations_{0};
};

}  // namespace bc
