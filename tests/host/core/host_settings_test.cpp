/*
 * Sets TVK_ environment variables one at a time and checks what hostSettingsFromEnvironment makes
 * of them: no settings and a two-language message for a bad value, settings for a good one. The
 * environment belongs to the whole process, so each value is unset again before the next is tried.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/core/host_settings.h"
#include "support/environment.h"

namespace tvk::host {
namespace {

// A TVK_* value tvk does not take: refused with the variable, the value and what it takes, in
// Japanese and then in English.
TEST(HostSettings, BadValuesAreToldInBothLanguages) {
    const struct {
        const char* var;
        const char* value;
        const char* japanese;
        const char* english;
    } cases[] = {
        {"TVK_MACHINE", "PC98",
         "TVK_MACHINE=PC98 は解釈できません。使える値: at（DOS/V の PC/AT、既定）、pc98（NEC PC-98）、other",
         "TVK_MACHINE=PC98 is not understood: use at (PC/AT with DOS/V, the default), pc98 (NEC PC-98) or other"},
        {"TVK_MOUSE", "no", "TVK_MOUSE=no は解釈できません。使える値: on（既定）、off",
         "TVK_MOUSE=no is not understood: use on (the default) or off"},
        {"TVK_COLORS", "light",
         "TVK_COLORS=light は解釈できません。使える値: dos（黒地に DOS の配色、既定）、dos-exact（DOS "
         "の明るさそのまま）、"
         "terminal（端末の配色）",
         "TVK_COLORS=light is not understood: use dos (the DOS colours on black, the default), dos-exact (the DOS "
         "levels) or terminal (the terminal's own)"},
        {"TVK_SOUND", "beep", "TVK_SOUND=beep は解釈できません。使える値: card（既定）、bell、off、wav:FILE",
         "TVK_SOUND=beep is not understood: use card (the default), bell, off or wav:FILE"},
        {"TVK_SOUND", "wav:", "TVK_SOUND=wav: にはファイル名が要ります（例: wav:cues.wav）",
         "TVK_SOUND=wav: needs a file name, as in wav:cues.wav"},
    };
    // Values from the shell that runs the tests would otherwise be read along with the case's own.
    for (const auto* var : {"TVK_MACHINE", "TVK_MOUSE", "TVK_COLORS", "TVK_SOUND"}) unsetenv(var);
    for (const auto& c : cases) {
        setenv(c.var, c.value, 1);
        std::string error;
        EXPECT_FALSE(hostSettingsFromEnvironment(error));
        // The message is two lines with no newline at the end. It is compared whole, so a change
        // of wording must be made here too.
        EXPECT_EQ(error, std::string(c.japanese) + "\n" + c.english);
        unsetenv(c.var);
    }
    std::string error;
    setenv("TVK_COLORS", "dos-exact", 1);
    auto s = hostSettingsFromEnvironment(error);
    // An assertion rather than an expectation, because s is dereferenced next and must hold a
    // value.
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->colours, ColourMode::DosExact);
    unsetenv("TVK_COLORS");
}

}  // namespace
}  // namespace tvk::host
