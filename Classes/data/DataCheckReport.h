#pragma once
// What the load-time data check found: one log line per problem, naming file, record and field,
// and the first problem the round cannot run with.
#include <cstddef>
#include <cstdint>
#include <string>

class DataCheckReport {
public:
    /// Logs "data check: FILE: RECORD: FIELD: WHAT" (empty parts are left out).
    void problem(const std::string& file, const std::string& record, const std::string& field,
                 const std::string& what);
    /// A problem the round cannot run with; the first one names the file the player is told of.
    void refuse(const std::string& file, const std::string& record, const std::string& field,
                const std::string& what);

    /// Clamps `value` into [lo, hi] (NaN goes to lo), logging the problem when it moved.
    bool clamp(const std::string& file, const std::string& record, const std::string& field, float& value,
               float lo, float hi);
    bool clamp(const std::string& file, const std::string& record, const std::string& field, double& value,
               double lo, double hi);
    bool clamp(const std::string& file, const std::string& record, const std::string& field, int32_t& value,
               int32_t lo, int32_t hi);
    bool clamp(const std::string& file, const std::string& record, const std::string& field, int64_t& value,
               int64_t lo, int64_t hi);

    bool refused() const { return !m_refusedFile.empty(); }
    const std::string& refusedFile() const { return m_refusedFile; }
    size_t problemCount() const { return m_problems; }

private:
    std::string m_refusedFile;
    size_t m_problems = 0;
};
