#pragma once
#include <optional>
#include <string>

namespace engine {

// Built-in resources loaded synchronously by name: texts registered in memory, else files in
// the content folder's "Resources" directory ("<name>", "<name>.txt" or "<name>.json").
class Resources {
public:
    static void RegisterText(const std::string& name, std::string text);
    static std::optional<std::string> LoadText(const std::string& name);
    static void Clear();
};

}  // namespace engine
