#include "platform/settings/SettingOrigins.h"

#include <cstdlib>

namespace bc {

namespace {

// No layer can store a control character, so a field that still holds this
// after a layer was applied was not set by it.
const std::string kUnset = "\x01unset";

Settings unsetSettings() {
    Settings s;
    for (const SettingField& field : settingFields()) s.*field.member = kUnset;
    return s;
}

std::optional<std::string> processEnv(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    return v ? std::optional<std::string>(v) : std::nullopt;
}

}  // namespace

std::string_view settingOriginName(SettingOrigin origin) {
    switch (origin) {
        case SettingOrigin::File:
            return "file";
        case SettingOrigin::Environment:
            return "environment";
        case SettingOrigin::Flag:
            return "flag";
        default:
            return "default";
    }
}

TracedSettings traceSettings(const SettingsSources& sources) {
    TracedSettings traced;
    const Settings defaults;
    for (const SettingField& field : settingFields())
        traced.entries.push_back({&field, defaults.*field.member, SettingOrigin::Default});

    // Each layer alone on unset fields, then what it set over the layers below.
    auto layer = [&](const Settings& probe, SettingOrigin origin) {
        for (TracedSetting& entry : traced.entries) {
            const std::string& value = probe.*entry.field->member;
            if (value == kUnset) continue;
            entry.value = value;
            entry.origin = origin;
        }
    };
    if (!sources.file.empty()) {
        Settings probe = unsetSettings();
        applySettingsFile(probe, sources.file, traced.errors);
        layer(probe, SettingOrigin::File);
    }
    {
        Settings probe = unsetSettings();
        applySettingsEnvironment(probe, sources.env ? sources.env : processEnv, traced.errors);
        layer(probe, SettingOrigin::Environment);
    }
    {
        Settings probe = unsetSettings();
        traced.otherArgs = applySettingsFlags(probe, sources.args, traced.errors);
        layer(probe, SettingOrigin::Flag);
    }
    return traced;
}

}  // namespace bc
