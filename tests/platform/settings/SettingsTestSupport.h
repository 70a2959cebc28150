#pragma once
// An environment made of a table, for the settings tests.

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace bc::test {

using Env = std::map<std::string, std::string>;

inline std::function<std::optional<std::string>(const std::string&)> envOf(Env env) {
    return [env](const std::string& name) -> std::optional<std::string> {
        auto it = env.find(name);
        return it == env.end() ? std::nullopt : std::optional(it->second);
    };
}

}  // namespace bc::test
