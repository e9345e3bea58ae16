// What the engine runs: its compiled assets, its ICU data, the application library and the
// arguments for the application's entry point.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace stand_in_engine {

class EngineProject {
public:
    // Paths inside the given folder: "<folder>\engine_assets", "<folder>\icudtl.dat" and
    // "<folder>\app.so".
    explicit EngineProject(const std::wstring &folder)
        : m_assets_path(folder + L"\\engine_assets"), m_icu_data_path(folder + L"\\icudtl.dat"),
          m_aot_library_path(folder + L"\\app.so") {}

    void set_entrypoint_arguments(std::vector<std::string> arguments) {
        m_entrypoint_arguments = std::move(arguments);
    }

    [[nodiscard]] const std::wstring &assets_path() const { return m_assets_path; }
    [[nodiscard]] const std::wstring &icu_data_path() const { return m_icu_data_path; }
    [[nodiscard]] const std::wstring &aot_library_path() const { return m_aot_library_path; }
    // Empty: the application library's default entry.
    [[nodiscard]] const std::string &entrypoint() const { return m_entrypoint; }
    [[nodiscard]] const std::vector<std::string> &entrypoint_arguments() const {
        return m_entrypoint_arguments;
    }

private:
    std::wstring m_assets_path;
    std::wstring m_icu_data_path;
    std::wstring m_aot_library_path;
    std::string m_entrypoint;
    std::vector<std::string> m_entrypoint_arguments;
};

} // namespace stand_in_engine
