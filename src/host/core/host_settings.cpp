/*
 * Builds a HostSettings from four environment variables, starting from the struct's own defaults.
 * Three are looked up by name in small tables through readNamed; the sound setting is checked by
 * readSound but stays text, which openSoundOutput interprets when the output is opened. Reading
 * stops at the first value not understood, and its message goes back through `error`.
 */
#include "host/core/host_settings.h"

#include <string_view>
#include <utility>

#include "host/core/two_languages.h"
#include "platform/environment.h"

namespace tvk::host {

namespace {

std::string env(const char* name) { return platform::environmentText(name); }

template <typename T>
using Names = std::pair<const char*, T>;

// A name added to one of these tables must also go into the matching Use text, which is written by
// hand and not built from the table.
constexpr Names<std::uint16_t> MachineNames[] = {{"at", platform::PcAtBit}, {"pc98", platform::Pc98Bit}, {"other", 0}};
constexpr Names<bool> MouseNames[] = {{"on", true}, {"off", false}};
constexpr Names<ColourMode> ColourNames[] = {
    {"dos", ColourMode::Dos}, {"dos-exact", ColourMode::DosExact}, {"terminal", ColourMode::Terminal}};

// The values a variable takes, as the refusal lists them.
struct Use {
    const char* japanese;
    const char* english;
};
constexpr Use MachineUse = {"at（DOS/V の PC/AT、既定）、pc98（NEC PC-98）、other",
                            "at (PC/AT with DOS/V, the default), pc98 (NEC PC-98) or other"};
constexpr Use MouseUse = {"on（既定）、off", "on (the default) or off"};
constexpr Use ColourUse = {"dos（黒地に DOS の配色、既定）、dos-exact（DOS の明るさそのまま）、terminal（端末の配色）",
                           "dos (the DOS colours on black, the default), dos-exact (the DOS levels) or terminal "
                           "(the terminal's own)"};
constexpr Use SoundUse = {"card（既定）、bell、off、wav:FILE", "card (the default), bell, off or wav:FILE"};

constexpr std::string_view WavPrefix = "wav:";

std::string notUnderstood(const std::string& setting, const Use& use) {
    return inTwoLanguages(setting + " は解釈できません。使える値: " + use.japanese,
                          setting + " is not understood: use " + use.english);
}

// Unset leaves `out` as it is.
template <typename T, std::size_t N>
bool readNamed(const char* var, const Names<T> (&names)[N], T& out, const Use& use, std::string& error) {
    std::string v = env(var);
    if (v.empty()) return true;
    // The match is exact and case counts: "pc98" is taken, "PC98" is refused.
    for (const auto& [name, value] : names) {
        if (v == name) {
            out = value;
            return true;
        }
    }
    error = notUnderstood(std::string(var) + "=" + v, use);
    return false;
}

bool readSound(std::string& out, std::string& error) {
    std::string v = env("TVK_SOUND");
    // The bare prefix must be caught first, as the starts_with test below would accept it and
    // leave an empty file name.
    if (v == WavPrefix) {
        error = inTwoLanguages("TVK_SOUND=wav: にはファイル名が要ります（例: wav:cues.wav）",
                               "TVK_SOUND=wav: needs a file name, as in wav:cues.wav");
        return false;
    }
    // Empty and "card" are both kept as written; openSoundOutput tests for neither and lets them
    // fall through to the device.
    if (v.empty() || v == "card" || v == "off" || v == "bell" || v.starts_with(WavPrefix)) {
        out = v;
        return true;
    }
    error = notUnderstood("TVK_SOUND=" + v, SoundUse);
    return false;
}

}  // namespace

std::optional<HostSettings> hostSettingsFromEnvironment(std::string& error) {
    HostSettings s;
    bool ok = readNamed("TVK_MACHINE", MachineNames, s.machineMode, MachineUse, error) &&
              readNamed("TVK_MOUSE", MouseNames, s.mousePresent, MouseUse, error) &&
              readNamed("TVK_COLORS", ColourNames, s.colours, ColourUse, error) && readSound(s.sound, error);
    // Fields filled before the failure are dropped with `s`, so the caller gets either fully
    // checked settings or none.
    if (!ok) return std::nullopt;
    return s;
}

}  // namespace tvk::host
