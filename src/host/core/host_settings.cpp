#include "host/core/host_settings.h"

#include <cstdlib>
#include <string_view>
#include <utility>

namespace tvk::host {

namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

template <typename T>
using Names = std::pair<const char*, T>;

constexpr Names<std::uint16_t> MachineNames[] = {{"at", platform::PcAtBit}, {"pc98", platform::Pc98Bit}, {"other", 0}};
constexpr Names<bool> MouseNames[] = {{"on", true}, {"off", false}};
constexpr Names<ColourMode> ColourNames[] = {
    {"dos", ColourMode::Dos}, {"dos-exact", ColourMode::DosExact}, {"terminal", ColourMode::Terminal}};

constexpr std::string_view WavPrefix = "wav:";

// Unset leaves `out` as it is.
template <typename T, std::size_t N>
bool readNamed(const char* var, const Names<T> (&names)[N], T& out, const char* use, std::string& error) {
    std::string v = env(var);
    if (v.empty()) return true;
    for (const auto& [name, value] : names) {
        if (v == name) {
            out = value;
            return true;
        }
    }
    error = std::string(var) + "=" + v + " is not understood: use " + use;
    return false;
}

bool readSound(std::string& out, std::string& error) {
    std::string v = env("TVK_SOUND");
    if (v == WavPrefix) {
        error = "TVK_SOUND=wav: needs a file name, as in wav:cues.wav";
        return false;
    }
    if (v.empty() || v == "card" || v == "off" || v == "bell" || v.starts_with(WavPrefix)) {
        out = v;
        return true;
    }
    error = "TVK_SOUND=" + v + " is not understood: use card (the default), bell, off or wav:FILE";
    return false;
}

}  // namespace

std::optional<HostSettings> hostSettingsFromEnvironment(std::string& error) {
    HostSettings s;
    bool ok =
        readNamed("TVK_MACHINE", MachineNames, s.machineMode,
                  "at (PC/AT with DOS/V, the default), pc98 (NEC PC-98) or other", error) &&
        readNamed("TVK_MOUSE", MouseNames, s.mousePresent, "on (the default) or off", error) &&
        readNamed(
            "TVK_COLORS", ColourNames, s.colours,
            "dos (the DOS colours on black, the default), dos-exact (the DOS levels) or terminal (the terminal's own)",
            error) &&
        readSound(s.sound, error);
    if (!ok) return std::nullopt;
    return s;
}

}  // namespace tvk::host
