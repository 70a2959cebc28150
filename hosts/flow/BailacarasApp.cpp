#include "hosts/flow/FlowCommand.h"

#ifdef BC_FLOW_WITH_APP
#include "app/AppScenes.h"
#include "common/SceneNames.h"
#endif

namespace bc {

FlowApp bailacarasApp() {
    FlowApp app;
#ifdef BC_FLOW_WITH_APP
    app.registerScenes = [](Engine& engine) { registerAppScenes(engine); };
    app.startScene = std::string(escenas::kInicio);
#else
    // Built without the app (a partial build): the start scene is reported missing.
    app.startScene = "the app's start-up scene (this build has no app)";
#endif
    return app;
}

}  // namespace bc
