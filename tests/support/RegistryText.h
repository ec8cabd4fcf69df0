#pragma once
// The registry file's bytes, as the tests compare them.
#include <fstream>
#include <sstream>
#include <string>

inline std::string ReadRegistryText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
