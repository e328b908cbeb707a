/*
 * Reads JSON text into a value tree and remembers the line on which each value starts, so that
 * later checks can report errors at their place in the source. Load hands the file's text to
 * Parse, where a JsonLineParser fills the root and the line table of the new JsonSource. Callers
 * then pass a JSON pointer to Fail, which looks up the line and throws. Syntax errors throw the
 * same SourceError straight from the parser.
 */
#include "JsonSource.h"

#include <fstream>
#include <sstream>

// A small recursive-descent reader that builds the JSON value and records the line at which
// each value starts, keyed by its JSON pointer.
class JsonLineParser {
public:
    JsonLineParser(const std::string& text, JsonSource& out) : _s(text), _out(out) {}

    void Run() {
        SkipWs();
        _out._root = Value("");
        SkipWs();
        if (_i < _s.size()) Error("unexpected text after the JSON value");
    }

private:
    const std::string& _s;
    JsonSource& _out;
    size_t _i = 0;
    int _line = 1;

    [[noreturn]] void Error(const std::string& what) {
        throw SourceError(_out._file + ":" + std::to_string(_line) + ": " + what);
    }
    // The line count goes up only here, which is enough because String refuses a raw line break.
    void SkipWs() {
        while (_i < _s.size()) {
            char c = _s[_i];
            if (c == '\n') ++_line;
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') ++_i;
            else break;
        }
    }
    // Keeps a slash in a key from looking like another level: "a/b" becomes "a~1b", as JSON
    // Pointer has it.
    static std::string Escape(const std::string& key) {
        std::string r;
        for (char c : key) {
            if (c == '~') r += "~0";
            else if (c == '/') r += "~1";
            else r += c;
        }
        return r;
    }
    // The caller must have skipped white space, since the line is noted before the value is read
    // and should be that of its first character.
    JsonSource::Json Value(const std::string& ptr) {
        if (_i >= _s.size()) Error("unexpected end of file");
        _out._lines[ptr] = _line;
        char c = _s[_i];
        if (c == '{') return Object(ptr);
        if (c == '[') return Array(ptr);
        if (c == '"') return String();
        if (c == '-' || (c >= '0' && c <= '9')) return Number();
        if (_s.compare(_i, 4, "true") == 0) { _i += 4; return true; }
        if (_s.compare(_i, 5, "false") == 0) { _i += 5; return false; }
        if (_s.compare(_i, 4, "null") == 0) { _i += 4; return nullptr; }
        Error(std::string("unexpected character '") + c + "'");
    }
    JsonSource::Json Object(const std::string& ptr) {
        JsonSource::Json obj = JsonSource::Json::object();
        ++_i;
        SkipWs();
        if (_i < _s.size() && _s[_i] == '}') { ++_i; return obj; }
        for (;;) {
            SkipWs();
            if (_i >= _s.size() || _s[_i] != '"') Error("expected a quoted key");
            std::string key = String();
            // A plain assignment would let the second value replace the first unnoticed.
            if (obj.contains(key)) Error("duplicate key \"" + key + "\"");
            SkipWs();
            if (_i >= _s.size() || _s[_i] != ':') Error("expected ':' after key \"" + key + "\"");
            ++_i;
            SkipWs();
            obj[key] = Value(ptr + "/" + Escape(key));
            SkipWs();
            // After a comma the loop demands another quoted key, so a trailing comma is an error.
            if (_i < _s.size() && _s[_i] == ',') { ++_i; continue; }
            if (_i < _s.size() && _s[_i] == '}') { ++_i; return obj; }
            Error("expected ',' or '}' in an object");
        }
    }
    JsonSource::Json Array(const std::string& ptr) {
        JsonSource::Json arr = JsonSource::Json::array();
        ++_i;
        SkipWs();
        if (_i < _s.size() && _s[_i] == ']') { ++_i; return arr; }
        for (size_t n = 0;; ++n) {
            SkipWs();
            arr.push_back(Value(ptr + "/" + std::to_string(n)));
            SkipWs();
            if (_i < _s.size() && _s[_i] == ',') { ++_i; continue; }
            if (_i < _s.size() && _s[_i] == ']') { ++_i; return arr; }
            Error("expected ',' or ']' in an array");
        }
    }
    std::string String() {
        ++_i;
        std::string r;
        while (_i < _s.size() && _s[_i] != '"') {
            char c = _s[_i++];
            if (c == '\n') Error("line break inside a string");
            if (c != '\\') { r += c; continue; }
            if (_i >= _s.size()) break;
            char e = _s[_i++];
            switch (e) {
                case '"': r += '"'; break;
                case '\\': r += '\\'; break;
                case '/': r += '/'; break;
                case 'b': r += '\b'; break;
                case 'f': r += '\f'; break;
                case 'n': r += '\n'; break;
                case 'r': r += '\r'; break;
                case 't': r += '\t'; break;
                case 'u': {
                    if (_i + 4 > _s.size()) Error("bad \\u escape");
                    unsigned cp = std::stoul(_s.substr(_i, 4), nullptr, 16);
                    _i += 4;
                    // Characters above U+FFFF come as two escapes, each half carrying 10 bits:
                    // D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600, written below as the
                    // four bytes F0 9F 98 80.
                    if (cp >= 0xD800 && cp <= 0xDBFF && _s.compare(_i, 2, "\\u") == 0) {
                        unsigned lo = std::stoul(_s.substr(_i + 2, 4), nullptr, 16);
                        _i += 6;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                    }
                    if (cp < 0x80) r += char(cp);
                    else if (cp < 0x800) { r += char(0xC0 | (cp >> 6)); r += char(0x80 | (cp & 0x3F)); }
                    else if (cp < 0x10000) {
                        r += char(0xE0 | (cp >> 12)); r += char(0x80 | ((cp >> 6) & 0x3F)); r += char(0x80 | (cp & 0x3F));
                    } else {
                        r += char(0xF0 | (cp >> 18)); r += char(0x80 | ((cp >> 12) & 0x3F));
                        r += char(0x80 | ((cp >> 6) & 0x3F)); r += char(0x80 | (cp & 0x3F));
                    }
                    break;
                }
                default: Error(std::string("bad escape \\") + e);
            }
        }
        if (_i >= _s.size()) Error("unterminated string");
        ++_i;
        return r;
    }
    // Gathers characters loosely and leaves the judgement to the conversion, which must use them
    // all: "1-2" stops after 1 and is refused. Digits alone stay an integer, so 512 passes an
    // integer check later and 512.0 does not. An integer too big for long long throws
    // std::out_of_range, a logic_error, and ends as a bad number.
    JsonSource::Json Number() {
        size_t start = _i;
        if (_s[_i] == '-') ++_i;
        bool real = false;
        while (_i < _s.size()) {
            char c = _s[_i];
            if (c >= '0' && c <= '9') ++_i;
            else if (c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-') { real = true; ++_i; }
            else break;
        }
        std::string t = _s.substr(start, _i - start);
        try {
            size_t used = 0;
            if (!real) {
                long long v = std::stoll(t, &used);
                if (used == t.size()) return v;
            }
            double d = std::stod(t, &used);
            if (used != t.size()) Error("bad number '" + t + "'");
            return d;
        } catch (const std::logic_error&) {
            Error("bad number '" + t + "'");
        }
    }
};

JsonSource JsonSource::Parse(const std::string& text, const std::string& fileName) {
    JsonSource src;
    // Set before the run, because the parser's error messages begin with it.
    src._file = fileName;
    JsonLineParser(text, src).Run();
    return src;
}

JsonSource JsonSource::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SourceError(file.string() + ":1: cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), file.string());
}

// Climbs from the pointer towards the root until a recorded value is found, so an error about a
// missing "/size" gets the line of the root object, and one about a missing "/paths/0/triggers"
// that of path 0. Without any record it gives 1.
int JsonSource::LineOf(const std::string& pointer) const {
    std::string p = pointer;
    for (;;) {
        auto it = _lines.find(p);
        if (it != _lines.end()) return it->second;
        auto slash = p.find_last_of('/');
        if (slash == std::string::npos || p.empty()) return 1;
        p = p.substr(0, slash);
    }
}

// Does not return. Callers depend on that and use the checked value straight after the call.
void JsonSource::Fail(const std::string& pointer, const std::string& what) const {
    throw SourceError(_file + ":" + std::to_string(LineOf(pointer)) + ": " + what);
}
