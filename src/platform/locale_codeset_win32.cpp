/*
 * Answers with a constant, consulting neither the environment nor a locale.
 */
#include "platform/locale_codeset.h"

namespace tvk::platform {

std::string localeCodeset() { return "UTF-8"; }

}  // namespace tvk::platform
