#pragma once
// The bailacaras program's commands, in one table: the usage text is made from
// it and main() dispatches through it. Adding a command is adding its row.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bc::cli {

struct Command {
    std::string_view name;      // the word after the program's name; empty: none (the window)
    std::string_view synopsis;  // what follows "bailacaras"
    std::string_view summary;   // what it does; '\n' continues on the next line
    // Runs it on the words after the command's name; returns the exit status.
    int (*run)(const std::vector<std::string>& args);
};

std::span<const Command> commands();
// The command named `name`, or null.
const Command* findCommand(std::string_view name);

// The whole usage text: every command, then how settings are given.
std::string usageText();

}  // namespace bc::cli
