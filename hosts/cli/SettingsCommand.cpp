/*
 * Prints where the settings live and a table of their traced values, after answering a help
 * request. Tracing gathers values and mistakes together, so the table goes to `out` whole before
 * the mistakes go to `err` and decide the exit status.
 */
#include "hosts/cli/SettingsCommand.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "hosts/cli/Commands.h"
#include "hosts/desktop/DesktopArgs.h"
#include "platform/files/LocalFileSystem.h"
#include "platform/settings/SettingOrigins.h"

namespace bc::cli {

namespace {

std::string shown(const std::string& value) {
    // An empty value prints as a pair of quotes, so its column is never blank.
    return value.empty() ? "\"\"" : value;
}

std::string padded(std::string text, std::size_t width) {
    // Only ever lengthens: "from" at width 11 gains 7 spaces, while longer text stays whole.
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

}  // namespace

int runSettingsCommand(const std::vector<std::string>& args, std::ostream& out,
                       std::ostream& err) {
    for (const std::string& word : args) {
        // Words after "--" are not options, so a --help there is not a request for help.
        if (word == "--") break;
        if (word == "--help" || word == "-h") {
            out << usageText();
            return 0;
        }
    }
    // The same sources as the window, read the same way.
    const std::string file = desktopSettingsFile({});
    // With an error code, exists() does not throw; a path that cannot be checked counts as not
    // there.
    std::error_code ec;
    const bool fileThere = !file.empty() && std::filesystem::exists(file, ec);
    SettingsSources sources;
    if (fileThere) sources.file = file;
    sources.args = args;
    TracedSettings traced = traceSettings(sources);
    for (const std::string& other : traced.otherArgs)
        traced.errors.push_back("unknown argument \"" + other + "\" (see bailacaras --help)");

    std::string dataFolder;
    for (const TracedSetting& e : traced.entries) {
        if (e.field->key == "persistent_data_path") dataFolder = e.value;
    }
    // No configured folder means the platform's default, so the line below shows a real path.
    if (dataFolder.empty()) dataFolder = LocalFileSystem::defaultPersistentDataPath();

    out << "settings file  " << (file.empty() ? "(none: neither XDG_CONFIG_HOME nor HOME is set)"
                                              : file + (fileThere ? "" : " (not there)"))
        << "\n"
        << "data folder    " << dataFolder << " (preferences, the last recorded video)\n"
        << "log            standard error\n\n";

    // The widest key sets the first column, so the header and rows line up.
    std::size_t keyWidth = 0;
    for (const TracedSetting& e : traced.entries)
        keyWidth = std::max(keyWidth, e.field->key.size());
    out << padded("key", keyWidth) << "  " << padded("from", 11) << "  value\n";
    for (const TracedSetting& e : traced.entries) {
        out << padded(std::string(e.field->key), keyWidth) << "  "
            << padded(std::string(settingOriginName(e.origin)), 11) << "  " << shown(e.value)
            << "\n";
    }
    for (const std::string& e : traced.errors) err << "bailacaras: " << e << "\n";
    return traced.ok() ? 0 : 2;
}

int runSettingsCommand(const std::vector<std::string>& args) {
    return runSettingsCommand(args, std::cout, std::cerr);
}

}  // namespace bc::cli
