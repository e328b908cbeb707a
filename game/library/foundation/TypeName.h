#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace ZelkoTools {

// The unqualified class name of T ("ZelkoTools::Audio" -> "Audio"), for objects named after
// their component's class.
template <class T>
std::string TypeName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    std::string full = (status == 0 && demangled) ? demangled.get() : typeid(T).name();
    // Drop template arguments before looking for the last namespace separator.
    std::string base = full.substr(0, full.find('<'));
    auto pos = base.rfind("::");
    return pos == std::string::npos ? full : full.substr(pos + 2);
}

}  // namespace ZelkoTools
