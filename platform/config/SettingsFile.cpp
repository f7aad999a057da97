/*
 * Writes settings files whole and edits single values in a TOML file without reformatting it.
 * setTomlValues parses the text just to learn on which lines the table and its keys stand, then
 * changes a list of the raw lines and hands the joined result to writeWholeFile. The parsed
 * document is never written out, since that would lose the player's comments and layout.
 */
#include "platform/config/SettingsFile.h"

#include <toml++/toml.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace kf {

std::error_code writeWholeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::path partial = file;
    partial += ".partial";
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes the buffer, so a full disk may show up no earlier than here; the stream
        // is tested after it and before the rename.
        out.close();
        if (!out) error = std::make_error_code(std::errc::io_error);
    }
    // The old file stays in place until this rename, which is skipped after any earlier error, a
    // failed folder creation included.
    if (!error) std::filesystem::rename(partial, file, error);
    if (error) {
        // The clean-up has its own error code so that it cannot overwrite the one to be returned.
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
    }
    return error;
}

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The last line of the table: its header, or its last key.
std::size_t lastLineOf(const toml::table& table) {
    // Parser lines count from 1, so the result also serves as the index just after that line in a
    // list counting from 0.
    std::size_t last = table.source().begin.line;
    for (const auto& [key, node] : table) last = std::max<std::size_t>(last, node.source().end.line);
    return last;
}

}  // namespace

std::optional<std::string> setTomlValues(const std::filesystem::path& file, std::string_view section,
                                         const std::vector<std::pair<std::string, std::string>>& values) {
    const std::string name = file.filename().string();
    std::string text;
    // An absent file leaves the text empty, which parses as an empty document, so the values end
    // up in a new file.
    if (std::ifstream in(file, std::ios::binary); in) {
        std::ostringstream whole;
        whole << in.rdbuf();
        text = whole.str();
    }
    toml::table document;
    try {
        document = toml::parse(text, file.string());
    } catch (const toml::parse_error& failure) {
        return name + " cannot be read (line " + std::to_string(failure.source().begin.line) + "), so this holds for this run only.";
    }
    const toml::table* table = document[section].as_table();
    if (table && table->is_inline())
        return std::string(section).append(" is written on one line in ").append(name).append(", so this holds for this run only.");
    std::vector<std::string> lines = linesOf(text);
    // New lines are collected and inserted after the loop; inserting them at once would shift the
    // lines below and make the parsed line numbers wrong.
    std::vector<std::string> added;
    for (const auto& [key, value] : values) {
        const toml::node* node = table ? table->get(key) : nullptr;
        const std::size_t line = node ? node->source().begin.line : 0;
        if (line == 0 || line > lines.size() || node->source().end.line != line) {
            added.push_back(key + " = " + value);
            continue;
        }
        std::string& written = lines[line - 1];
        written = written.substr(0, written.find('=')) + "= " + value;
    }
    if (!added.empty() && table && table->source().begin.line > 0) {
        const auto at = lines.begin() + std::ptrdiff_t(std::min(lastLineOf(*table), lines.size()));
        lines.insert(at, added.begin(), added.end());
    } else if (!added.empty()) {
        // A blank line sets the new table off, unless the file is empty or already ends with one.
        if (!lines.empty() && !lines.back().empty()) lines.emplace_back();
        lines.push_back(std::string(1, '[').append(section).append(1, ']'));
        lines.insert(lines.end(), added.begin(), added.end());
    }
    std::string out;
    for (const std::string& line : lines) out += line + '\n';
    if (writeWholeFile(file, out)) return name + " cannot be written, so this holds for this run only.";
    return std::nullopt;
}

}  // namespace kf
