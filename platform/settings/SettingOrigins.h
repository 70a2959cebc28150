#pragma once
// Where each setting's value came from: the same layers as loadSettings (the
// defaults, the settings file, the environment, the flags, later ones
// winning), with the layer that set each key. What `bailacaras settings` shows.

#include <string>
#include <string_view>
#include <vector>

#include "platform/settings/SettingsLoader.h"

namespace bc {

enum class SettingOrigin { Default, File, Environment, Flag };

// "default", "file", "environment", "flag".
std::string_view settingOriginName(SettingOrigin origin);

struct TracedSetting {
    const SettingField* field = nullptr;
    std::string value;
    SettingOrigin origin = SettingOrigin::Default;
};

struct TracedSettings {
    std::vector<TracedSetting> entries;  // every setting, in the order of settingFields()
    std::vector<std::string> errors;     // as loadSettings reports them
    std::vector<std::string> otherArgs;  // the arguments that are not settings flags
    bool ok() const { return errors.empty(); }
};

TracedSettings traceSettings(const SettingsSources& sources);

}  // namespace bc
