#pragma once
// The desktop's device number: a random identifier made on first use and kept in the writable
// directory, so the same machine reports the same player across runs.
#include <string>

class DeviceIdentity {
public:
    static constexpr const char* kFileName = "device_id";
    /// The identifier kept in `folder` (made and stored when missing or damaged): 32 hex digits.
    static std::string loadOrCreate(const std::string& folder);
    /// The identifier of this process, kept in the engine's writable directory. Any thread.
    static std::string get();
    static bool isValid(const std::string& id);
};
