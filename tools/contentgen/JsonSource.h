#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

// A JSON content source read with the line of every value kept, so that a content error can
// name the file and line it comes from ("content/designs/heart.json:12: ...").
class JsonSource {
public:
    using Json = nlohmann::ordered_json;

    // Reads and parses a file; a syntax error throws SourceError with its line.
    static JsonSource Load(const std::filesystem::path& file);
    static JsonSource Parse(const std::string& text, const std::string& fileName);

    const Json& root() const { return _root; }
    const std::string& file() const { return _file; }
    // Line of the value at a JSON pointer ("/paths/0/d"); the nearest parent's when unknown.
    int LineOf(const std::string& pointer) const;
    [[noreturn]] void Fail(const std::string& pointer, const std::string& what) const;

private:
    std::string _file;
    Json _root;
    std::map<std::string, int> _lines;
    friend class JsonLineParser;
};

// A content error: "file:line: what".
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
