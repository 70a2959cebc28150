#pragma once
// `bailacaras settings [SETTINGS]`: where the settings file, the data folder and
// the log are, then every setting with its value and where it came from
// (default, file, environment, flag). Returns 0, or 2 when a setting or an
// argument is wrong (each mistake once on standard error, the table still printed).

#include <iosfwd>
#include <string>
#include <vector>

namespace bc::cli {

int runSettingsCommand(const std::vector<std::string>& args);
int runSettingsCommand(const std::vector<std::string>& args, std::ostream& out,
                       std::ostream& err);

}  // namespace bc::cli
