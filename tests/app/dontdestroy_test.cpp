/*
 * Loads the start-up scene twice to check that a single "Persistentes" object lives on, and then
 * ends the rig to check that the static instance goes back to null.
 */
#include "app/dontdestroy.h"

#include <gtest/gtest.h>

#include "common/SceneNames.h"
#include "tests/app/AppTestSupport.h"

namespace bc {
namespace {

using test::AppRig;

// Returns all matches rather than the first, so that a duplicate that failed to remove itself
// shows up in the size.
std::vector<GameObject*> named(Engine& e, std::string_view name) {
    std::vector<GameObject*> out;
    for (GameObject* o : e.allObjects()) {
        if (o->name() == name) out.push_back(o);
    }
    return out;
}

TEST(dontdestroy, TheFirstCopyLivesThroughSceneLoadsAndLaterCopiesRemoveThemselves) {
    AppRig rig;
    rig.open(escenas::kInicio);
    ASSERT_EQ(named(rig.engine(), "Persistentes").size(), 1u);
    GameObject* first = named(rig.engine(), "Persistentes")[0];
    ASSERT_TRUE(dontdestroy::instance);
    EXPECT_EQ(&dontdestroy::instance->gameObject(), first);
    EXPECT_EQ(rig.scene(), escenas::kSplash) << "start-up has moved on";

    // The start-up scene comes again with its own copy.
    rig.engine().loadScene(escenas::kInicio);
    // The load and the newcomer's removal both need frames to finish before the objects are
    // counted.
    rig.host.runFrames(3);
    std::vector<GameObject*> now = named(rig.engine(), "Persistentes");
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0], first);
    EXPECT_EQ(&dontdestroy::instance->gameObject(), first);
    EXPECT_TRUE(first->survivesSceneLoad());
}

TEST(dontdestroy, ItsSlotEmptiesWithTheRun) {
    {
        // The inner block destroys the rig, while the static pointer outlives it and can still be
        // read.
        AppRig rig;
        rig.open(escenas::kInicio);
        EXPECT_TRUE(dontdestroy::instance);
    }
    EXPECT_EQ(dontdestroy::instance, nullptr) << "no pointer to a component that is gone";
}

}  // namespace
}  // namespace bc
