// What the scanning tests share: environment knobs set for one test and removed after it.
#pragma once
#include <windows.h>
#include <string>
#include <utility>
#include <vector>

namespace nvtest {

class Knobs {
public:
    Knobs() = default;
    Knobs(std::initializer_list<std::pair<const char*, std::string>> knobs) {
        for (auto& k : knobs) Set(k.first, k.second);
    }
    ~Knobs() {
        for (auto& name : Names) ::SetEnvironmentVariableA(name.c_str(), nullptr);
    }
    Knobs(const Knobs&) = delete;
    Knobs& operator=(const Knobs&) = delete;
    void Set(const char* name, const std::string& value) {
        ::SetEnvironmentVariableA(name, value.c_str());
        Names.push_back(name);
    }

private:
    std::vector<std::string> Names;
};

}  // namespace nvtest
